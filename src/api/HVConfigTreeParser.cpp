/*
 * Turns reply values into the configuration tree, going down from the layout to its tabs and
 * modules, then to components, their extra parameters and style headers, which may hold a
 * component again. Each step returns an optional around its result: nothing means a structural
 * failure, which every caller passes upwards, so one bad value deep down empties the whole call.
 * Text fields are lenient and become absent instead of failing. Results are built fresh per call;
 * only the message-list flag carries over from one call to the next.
 */
#include "api/HVConfigTreeParser.h"

#include "core/HVJson.h"

#include <string_view>

namespace hv {

namespace {

using Value = json::value;

// A text field "as sent": texts and numbers read back as text; null, lists and maps as
// nothing, so a screen never meets a value it cannot show.
std::optional<std::string> textField(const Value* v) {
  if (!v || v->is_null() || v->is_array() || v->is_object()) return std::nullopt;
  return textOf(v);
}

const Value* field(const Value& object, std::string_view key) { return hv_getObjectForKey(object, key); }

// JSON null is not a structure, so each reader settles null for itself: requiredInteger fails on
// it, integerOr falls back.
bool isStructure(const Value* v) { return v && (v->is_array() || v->is_object()); }

// Integer without default: absent (or beyond 32 bits) gives 0; null or a structure is a failure.
std::optional<std::int32_t> requiredInteger(const Value* v) {
  if (v && (v->is_null() || isStructure(v))) return std::nullopt;
  // An element without an id is kept under id 0, while one whose id is null or a list fails.
  return int32IfInRange(v).value_or(0);
}

// Integer with default for absent, null and beyond 32 bits; a structure is a failure.
std::optional<int> integerOr(const Value* v, int fallback) {
  if (!v || v->is_null()) return fallback;
  if (isStructure(v)) return std::nullopt;
  return int32IfInRange(v).value_or(fallback);
}

// Decimal text of the value's integer, "0" when absent or null.
std::optional<std::string> integerText(const Value* v) {
  // Going through integerOr makes a list or map fail here, where textField would merely give
  // nothing.
  const auto n = integerOr(v, 0);
  if (!n) return std::nullopt;
  return std::to_string(*n);
}

// Text form that gives the empty text for absent, null and empty values.
std::string textOrEmpty(const Value* v) { return textField(v).value_or(std::string()); }

// 0 when the icon is a web address, 1 for a bundled image name or no icon.
int iconTypeOf(const std::optional<std::string>& icon) {
  if (!icon) return 1;
  const std::string_view s = *icon;
  return s.starts_with("http://") || s.starts_with("https://") ? 0 : 1;
}

// A list read where a list must be: absent is an empty list, anything else but a list fails.
std::optional<const json::array*> listAt(const Value* v) {
  // Static because its address is returned and must outlive the call. In the other case the
  // pointer leads into the reply, which therefore has to stay alive while the list is walked.
  static const json::array empty;
  if (!v) return &empty;
  // A JSON null is present but no array, so it fails instead of counting as an empty list.
  if (!v->is_array()) return std::nullopt;
  return &v->get_array();
}

std::optional<HVNavigationItemModel> navigationItem(const Value& element) {
  if (!element.is_object()) return std::nullopt;
  const auto moduleId = requiredInteger(field(element, "moduleId"));
  if (!moduleId) return std::nullopt;
  return HVNavigationItemModel{*moduleId, textField(field(element, "title")), textField(field(element, "icon"))};
}

std::optional<std::vector<HVExtParamsFastpostForumModel>> fastpostForums(const Value* v) {
  const auto list = listAt(v);
  if (!list) return std::nullopt;
  std::vector<HVExtParamsFastpostForumModel> forums;
  // The first star opens the optional, the second follows the pointer inside it. An element that
  // is no object fails the whole list; it is not skipped.
  for (const auto& element : **list) {
    if (!element.is_object()) return std::nullopt;
    forums.push_back({textIfPresent(field(element, "fid")), textField(field(element, "title"))});
  }
  return forums;
}

}  // namespace

// Tabs come first, so a failure there returns before any component is parsed and can raise the
// message-list flag. Tab ids are not checked against the modules: a tab may name a module that
// does not exist, and lookups have to allow for it.
std::optional<HVConfigTreeParser::Layout> HVConfigTreeParser::layout(const json::value* body) {
  auto nav = navigation(hv_getObjectForKey(body, "navigation"));
  if (!nav) return std::nullopt;
  auto mods = modules(hv_getObjectForKey(body, "moduleList"));
  if (!mods) return std::nullopt;
  return Layout{std::move(*nav), std::move(*mods)};
}

std::optional<std::shared_ptr<HVNavigationModel>> HVConfigTreeParser::navigation(const json::value* nav) {
  auto model = std::make_shared<HVNavigationModel>();
  model->type = textField(hv_getObjectForKey(nav, "type"));
  const auto items = listAt(hv_getObjectForKey(nav, "navItemList"));
  if (!items) return std::nullopt;
  for (const auto& element : **items) {
    auto item = navigationItem(element);
    if (!item) return std::nullopt;
    model->navigationItemList.push_back(std::move(*item));
  }
  return model;
}

std::optional<HVModuleList> HVConfigTreeParser::modules(const json::value* list) {
  const auto elements = listAt(list);
  if (!elements) return std::nullopt;
  HVModuleList result;
  for (const auto& element : **elements) {
    auto parsed = module(element);
    if (!parsed) return std::nullopt;
    // Reply order is kept, which matters for duplicate ids because getModuleModelWithId returns
    // the first match.
    result.push_back(std::move(*parsed));
  }
  return result;
}

std::optional<std::shared_ptr<HVModuleModel>> HVConfigTreeParser::module(const json::value& element) {
  if (!element.is_object()) return std::nullopt;
  auto model = std::make_shared<HVModuleModel>();
  model->type = textField(field(element, "type"));
  // Modules carry their number under "id", tabs under "moduleId"; the two are compared when a tab
  // is resolved to its page.
  const auto moduleId = requiredInteger(field(element, "id"));
  if (!moduleId) return std::nullopt;
  model->moduleId = *moduleId;
  model->style = textField(field(element, "style"));
  model->title = textField(field(element, "title"));
  model->icon = textField(field(element, "icon"));
  // Reads the icon just stored, so it has to follow that assignment.
  model->iconType = iconTypeOf(model->icon);
  auto left = componentList(field(element, "leftTopbars"));
  auto right = componentList(field(element, "rightTopbars"));
  auto components = componentList(field(element, "componentList"));
  // All three lists are parsed before this check, so a failure in one does not keep components in
  // the others from raising the message-list flag.
  if (!left || !right || !components) return std::nullopt;
  model->leftTopbarList = std::move(*left);
  model->rightTopbarList = std::move(*right);
  model->componentList = std::move(*components);
  return model;
}

// Calls component for each element, which calls back here for its children; an absent or empty
// list ends the descent.
std::optional<HVComponentList> HVConfigTreeParser::componentList(const json::value* list) {
  const auto elements = listAt(list);
  if (!elements) return std::nullopt;
  HVComponentList result;
  for (const auto& element : **elements) {
    auto parsed = component(element);
    if (!parsed) return std::nullopt;
    result.push_back(std::move(*parsed));
  }
  return result;
}

std::optional<std::shared_ptr<HVComponentModel>> HVConfigTreeParser::component(const json::value& element) {
  if (!element.is_object()) return std::nullopt;
  auto model = std::make_shared<HVComponentModel>();
  model->type = textField(field(element, "type"));
  model->title = textField(field(element, "title"));
  model->desc = textField(field(element, "desc"));
  model->icon = textField(field(element, "icon"));
  model->iconStyle = textField(field(element, "iconStyle"));
  model->iconType = iconTypeOf(model->icon);
  model->style = textField(field(element, "style"));
  auto kids = componentList(field(element, "componentList"));
  if (!kids) return std::nullopt;
  model->componentList = std::move(*kids);
  // The style must already be set, since it is handed over as the fallback for the sub-page
  // styles. Only the component's own style is passed, never that of its parent.
  auto ext = extParams(field(element, "extParams"), model->style);
  if (!ext) return std::nullopt;
  model->extParams = std::move(*ext);
  return model;
}

std::optional<std::shared_ptr<HVExtParamsModel>> HVConfigTreeParser::extParams(
    const json::value* ext, const std::optional<std::string>& ownStyle) {
  auto model = std::make_shared<HVExtParamsModel>();
  if (!ext) return model;
  if (!ext->is_object()) return std::nullopt;
  // Absent and empty parameters both give a model with its initial values, so a parsed component
  // has a non-null extParams. The fallbacks 40, 40 and 2 further down are not applied on this
  // path.
  if (ext->get_object().empty()) return model;
  const auto& e = *ext;
  model->newsModuleId = textOrEmpty(field(e, "newsModuleId"));
  model->moduleId = textField(field(e, "moduleId"));
  model->padding = textOrEmpty(field(e, "padding"));
  model->forumId = textField(field(e, "forumId"));
  model->redirect = textField(field(e, "redirect"));
  model->isShowForumIcon = booleanOf(field(e, "isShowForumIcon"));
  model->isShowForumTwoCols = booleanOf(field(e, "isShowForumTwoCols"));
  model->isShowTopicTitle = booleanOf(field(e, "isShowTopicTitle"));
  model->titlePosition = textField(field(e, "titlePosition"));
  model->defaultTitle = textField(field(e, "defaultTitle"));
  model->topicId = textField(field(e, "topicId"));
  model->articleId = textField(field(e, "articleId"));
  model->isShowMessagelist = booleanOf(field(e, "isShowMessagelist"));
  // Set before the checks below, so the flag stays raised even when this component, and with it
  // the tree, is then dropped.
  if (model->isShowMessagelist) messageList_ = true;
  model->filter = textField(field(e, "filter"));
  model->orderby = textField(field(e, "orderby"));
  const auto inherited = [&](std::string_view key) {
    auto value = textField(field(e, key));
    // With style "card" and no subListStyle the result is "card"; a subListStyle of "flat" stays
    // "flat". A list or map counts as absent and inherits too.
    return value ? value : ownStyle;
  };
  model->subListStyle = inherited("subListStyle");
  model->subDetailViewStyle = inherited("subDetailViewStyle");
  const auto titleLength = integerOr(field(e, "listTitleLength"), 40);
  const auto summaryLength = integerOr(field(e, "listSummaryLength"), 40);
  const auto imagePosition = integerOr(field(e, "listImagePosition"), 2);
  model->filterId = integerText(field(e, "filterId"));
  model->order = integerText(field(e, "order"));
  auto header = styleHeader(field(e, "styleHeader"));
  auto forums = fastpostForums(field(e, "fastpostForumIds"));
  // Tests whether each value was readable, not what it is: a length of 0 passes, a length given as
  // [40] fails. filterId and order are checked on the model because they were stored there
  // directly.
  if (!titleLength || !summaryLength || !imagePosition || !model->filterId || !model->order || !header || !forums)
    return std::nullopt;
  model->listTitleLength = *titleLength;
  model->listSummaryLength = *summaryLength;
  model->listImagePosition = *imagePosition;
  model->styleHeaderModel = std::move(*header);
  model->fastpostForumIds = std::move(*forums);
  return model;
}

std::optional<std::shared_ptr<HVExtParamsStyleHeaderModel>> HVConfigTreeParser::styleHeader(const json::value* header) {
  auto model = std::make_shared<HVExtParamsStyleHeaderModel>();
  model->isShow = booleanOf(hv_getObjectForKey(header, "isShow"));
  const auto position = integerOr(hv_getObjectForKey(header, "position"), 0);
  if (!position) return std::nullopt;
  model->position = *position;
  model->title = textField(hv_getObjectForKey(header, "title"));
  model->isShowMore = booleanOf(hv_getObjectForKey(header, "isShowMore"));
  // The nested component takes the full path, so it can have children and a style header of its
  // own, and can raise the message-list flag. A key that is present but holds no object fails the
  // header.
  if (const auto* more = hv_getObjectForKey(header, "moreComponent")) {
    auto parsed = component(*more);
    if (!parsed) return std::nullopt;
    model->moreComponentModel = std::move(*parsed);
  }
  return model;
}

}  // namespace hv
