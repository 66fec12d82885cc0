#include "core/HVDesktopSecretStore.h"

#include "core/HVLog.h"

#include <libsecret/secret.h>

#include <string>

namespace hv {
namespace {

constexpr const char* kServiceName = "org.freedesktop.secrets";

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

// Whether the service's name is owned now or can be started on demand.
bool serviceOnBus(GDBusConnection* bus) {
  for (const char* method : {"NameHasOwner", "ListActivatableNames"}) {
    const bool byName = std::string_view(method) == "NameHasOwner";
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        byName ? g_variant_new("(s)", kServiceName) : nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) continue;
    bool found = false;
    if (byName) {
      gboolean owned = FALSE;
      g_variant_get(reply, "(b)", &owned);
      found = owned;
    } else {
      GVariantIter* names = nullptr;
      const gchar* name = nullptr;
      g_variant_get(reply, "(as)", &names);
      while (!found && g_variant_iter_loop(names, "&s", &name)) found = std::string_view(name) == kServiceName;
      g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    if (found) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<HVDesktopSecretStore> HVDesktopSecretStore::connect() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return nullptr;
  }
  // The bus going away later must not end the app; the store then fails and says so.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const bool onBus = serviceOnBus(bus);
  g_object_unref(bus);
  if (!onBus) return nullptr;
  std::unique_ptr<HVDesktopSecretStore> store(new HVDesktopSecretStore());
  // A lookup that the service answers, found or not, shows that it works.
  gchar* probe = secret_password_lookup_sync(schema(), nullptr, &error, "name", "probe", nullptr);
  secret_password_free(probe);
  if (failed(error, "lookup")) return nullptr;
  return store;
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
