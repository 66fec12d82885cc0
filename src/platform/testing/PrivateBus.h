#pragma once
// A message bus of the test's own, started as a child process and stopped with the object, and a listener on
// it that keeps the signals of one interface member as they arrive.
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <string>
#include <vector>

namespace ui::testing {

class BusReceiver;

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the bus did not start.
  const std::string& address() const { return address_; }

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  std::string address_;
};

class BusSignals {
 public:
  BusSignals(const std::string& address, const std::string& interface, const std::string& member);
  ~BusSignals();
  BusSignals(const BusSignals&) = delete;
  BusSignals& operator=(const BusSignals&) = delete;

  bool isListening() const;
  // Each signal's arguments in order, a map of variants as a QVariantMap.
  const std::vector<QVariantList>& received() const;

 private:
  std::unique_ptr<BusReceiver> receiver_;
};

}  // namespace ui::testing
