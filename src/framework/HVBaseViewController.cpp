/*
 * Gives a screen its full-size root view with the background picture, and empties the shared image
 * cache's memory on a memory warning.
 */
#include "framework/HVBaseViewController.h"

#include "platform/Image.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"

namespace hv {

void HVBaseViewController::loadView() {
  auto* root = new ui::View(ui::Screen::main().bounds());
  root->setContentsImage(ui::Image::named("fr_forum_bg1.png"));
  setView(root);
}

void HVBaseViewController::didReceiveMemoryWarning() { ui::ImageCache::shared().clearMemory(); }

}  // namespace hv
