/*
 * Detaches the request on destruction, so no late outcome reaches a dead model.
 */
#include "share/FRSTableRequestModel.h"

namespace hv {

FRSTableRequestModel::~FRSTableRequestModel() {
  if (table_request) table_request->setDelegate(nullptr);
}

void FRSTableRequestModel::requestDidFinishLoad(FRSHTTPRequest&) { loaded(); }

}  // namespace hv
