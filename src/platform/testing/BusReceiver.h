#pragma once
// Keeps the signals of one interface member heard on a bus, their arguments read out. Behind BusSignals.
#include <QDBusMessage>
#include <QObject>
#include <QVariantList>
#include <string>
#include <vector>

namespace ui::testing {

class BusReceiver : public QObject {
  Q_OBJECT

 public:
  BusReceiver(const std::string& address, const std::string& interface, const std::string& member);
  ~BusReceiver() override;

  bool listening = false;
  std::vector<QVariantList> received;

 private slots:
  void receive(const QDBusMessage& message);

 private:
  QString name_;
};

}  // namespace ui::testing
