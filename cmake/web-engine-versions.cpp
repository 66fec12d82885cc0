// Prints the browser engine's version and its browser core's version, for the build to put in the web agent.
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <cstdio>

int main() {
  std::printf("%s;%s", qWebEngineVersion(), qWebEngineChromiumVersion());
  return 0;
}
