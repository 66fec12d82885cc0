#include "core/HVDesktopSecretStore.h"

#include "core/HVLog.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace hv {
namespace {

constexpr const char* kServiceName = "org.freedesktop.secrets";
// A service that does not answer in this time is taken for none: the start goes on with the file store.
constexpr int kCallTimeoutMs = 500;

const SecretSchema* schema() {
  static const SecretSchema kSchema = [] {
    SecretSchema made{};
    made.name = "org.hvforum.client.Secret";
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &kSchema;
}

// Logs and frees a failure of the service; true when there was one.
bool failed(GError* error, std::string_view what) {
  if (!error) return false;
  HVLog::line("Secret service: " + std::string(what) + " failed: " + error->message);
  g_error_free(error);
  return true;
}

// The session bus the desktop already runs, if any: asking GIO without one would launch a bus.
std::optional<std::string> runningSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) {
    if (std::string_view(address).starts_with("autolaunch:")) return std::nullopt;
    return std::string(address);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  std::error_code error;
  const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
  if (!std::filesystem::is_socket(socket, error)) return std::nullopt;
  return "unix:path=" + socket.string();
}

// One call that never starts a service on demand; null when it fails or times out.
GVariant* askBus(GDBusConnection* bus, const char* destination, const char* path, const char* interface,
                 const char* method, GVariant* parameters, const char* replyType) {
  return g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters,
                                     G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                                     nullptr, nullptr);
}

bool serviceRunning(GDBusConnection* bus) {
  GVariant* reply = askBus(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", g_variant_new("(s)", kServiceName), "(b)");
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// Whether the default collection exists and is open: only then can secrets be read and kept without the
// desktop asking the member for a password (a missing one asks to create a keyring, a locked one to unlock).
bool defaultCollectionOpen(GDBusConnection* bus) {
  GVariant* alias = askBus(bus, kServiceName, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                           "ReadAlias", g_variant_new("(s)", "default"), "(o)");
  if (!alias) return false;
  const gchar* path = nullptr;
  g_variant_get(alias, "(&o)", &path);
  const std::string collection = path ? path : "/";
  g_variant_unref(alias);
  if (collection == "/") return false;
  GVariant* locked = askBus(bus, kServiceName, collection.c_str(), "org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), "(v)");
  if (!locked) return false;
  GVariant* value = nullptr;
  g_variant_get(locked, "(v)", &value);
  const bool open = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && !g_variant_get_boolean(value);
  if (value) g_variant_unref(value);
  g_variant_unref(locked);
  return open;
}

}  // namespace

std::unique_ptr<HVDesktopSecretStore> HVDesktopSecretStore::connect() {
  if (!runningSessionBus()) return nullptr;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return nullptr;
  }
  // The bus going away later must not end the app; the store then fails and says so.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const bool usable = serviceRunning(bus) && defaultCollectionOpen(bus);
  g_object_unref(bus);
  if (!usable) return nullptr;
  return std::unique_ptr<HVDesktopSecretStore>(new HVDesktopSecretStore());
}

std::optional<std::string> HVDesktopSecretStore::load(std::string_view name) const {
  GError* error = nullptr;
  const std::string key(name);
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
  if (failed(error, "lookup of " + key) || !secret) return std::nullopt;
  std::string text(secret);
  secret_password_free(secret);
  return text;
}

bool HVDesktopSecretStore::save(std::string_view name, std::string_view secret) {
  GError* error = nullptr;
  const std::string key(name), text(secret), label = "hvforum " + key;
  secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr, &error, "name",
                             key.c_str(), nullptr);
  return !failed(error, "store of " + key);
}

bool HVDesktopSecretStore::remove(std::string_view name) {
  GError* error = nullptr;
  const std::string key(name);
  secret_password_clear_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
  return !failed(error, "removal of " + key);
}

}  // namespace hv
