/*
 * Files a report in two steps: the request method builds the form body and performs it, and the
 * get method turns the raw reply into an envelope model.
 */
#include "api/HVReportService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kReportCode = 105;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVBaseModel> HVReportService::getReportWithId(const std::string& id, const std::string& reason,
                                                              const std::string& idType) {
  return S::envelope<HVBaseModel>(requestReportWithId(id, reason, idType));
}

boost::json::value HVReportService::requestReportWithId(const std::string& id, const std::string& reason,
                                                        const std::string& idType) {
  auto body = S::commonBody();
  S::setText(body, id, "id");
  // Only the reason is typed by the member, so it alone is percent-escaped; id and idType go in
  // unchanged.
  S::setText(body, S::escaped(reason), "message");
  S::setText(body, idType, "idType");
  // A repeated report would file the complaint twice.
  return S::request(kReportCode, body, HVRetry::Never);
}

}  // namespace hv
