#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>

#include "core/HVResources.h"
#include "platform/SystemSound.h"
#include "support/HelperProcess.h"

namespace {

// A process-wide sound, as the menus keep one, played once and then outliving the application, or, as in the
// test programs, going at exit while the application is never deleted.
TEST(DISABLED_HelperProcess, SoundOutlivingItsApplication) {
  static ui::SystemSound sound(hv::HVResources::pathOf("paly.wav").string());
  int argc = 1;
  char name[] = "sound";
  char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  sound.play();
  // A real exit comes long after the sample has loaded.
  QElapsedTimer bound;
  bound.start();
  // The effect's type lives in the media layer, which this program does not link: found by name, its status
  // past Null (0) and Loading (1).
  const auto loaded = [app] {
    for (const auto* child : app->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
      if (child->inherits("QSoundEffect")) return child->property("status").toInt() > 1;
    }
    return false;
  };
  while (!loaded() && bound.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (hvtest::helperSetting("HV_HELPER_KEEP_APP").empty()) delete app;
}

TEST(SystemSoundTest, AProcessWideSoundEndsCleanlyWithOrAfterTheApplication) {
  for (const char* keepApp : {"", "1"}) {
    SCOPED_TRACE(*keepApp ? "application kept to the end" : "application deleted first");
    const int status = hvtest::waitForProcess(hvtest::startHelperProcess(
        "SoundOutlivingItsApplication", {{"QT_QPA_PLATFORM", "offscreen"}, {"HV_HELPER_KEEP_APP", keepApp}}));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
