#pragma once
// The request-model base of the kit's table screens: every outcome of its kit request ends in one call telling
// the screen the model has loaded; subclasses parse a finished reply first.
#include <memory>

#include "share/FRSHTTPRequest.h"

namespace hv {

class TableModelDelegate {
 public:
  virtual ~TableModelDelegate() = default;
  virtual void tableViewDidLoadModel() = 0;
};

class FRSTableRequestModel : public FRSHTTPRequestDelegate {
 public:
  explicit FRSTableRequestModel(TableModelDelegate* dataSource) : dataSourceDelegate_(dataSource) {}
  ~FRSTableRequestModel() override;

  virtual void requestDidFinishLoad(FRSHTTPRequest& request);

  void requestFinished(FRSHTTPRequest& request) override { requestDidFinishLoad(request); }
  void requestFailed(FRSHTTPRequest&) override { loaded(); }
  void requestFailedFromFR(FRSHTTPRequest&) override { loaded(); }
  void requestCanceled(FRSHTTPRequest&) override { loaded(); }
  void requestHeaderOffLine(FRSHTTPRequest&) override { loaded(); }

 protected:
  void loaded() {
    if (dataSourceDelegate_) dataSourceDelegate_->tableViewDidLoadModel();
  }
  std::shared_ptr<FRSHTTPRequest> table_request;

 private:
  TableModelDelegate* dataSourceDelegate_;
};

}  // namespace hv
