#pragma once
// A scripted device for the location kit: the test grants or denies permission, places or moves the
// device, makes the provider fail, or leaves it silent. Providers made by makeProvider() act for it.
#include <memory>

#include "api/kit/TSLLocationProvider.h"

namespace hvtest {

class TestLocationDevice : public std::enable_shared_from_this<TestLocationDevice> {
 public:
  using Authorization = hv::TSLLocationProvider::Authorization;

  std::unique_ptr<hv::TSLLocationProvider> makeProvider();

  void grant();
  void deny();
  // The device's owner keeps positions from every app.
  void restrict();
  // The device stands here; an updating provider reports it, 100 m filter permitting.
  void fix(double lng, double lat);
  void move(double lng, double lat) { fix(lng, lat); }
  void fail();

  Authorization status() const { return status_; }
  int authorizationRequests() const { return authorizationRequests_; }
  int providersMade() const { return providersMade_; }
  bool updating() const;

 private:
  class Provider;
  friend class Provider;

  Authorization status_ = Authorization::NotDetermined;
  int authorizationRequests_ = 0;
  int providersMade_ = 0;
  Provider* current_ = nullptr;
};

}  // namespace hvtest
