// Converting 100,000 characters of hostile post text and raw markup against as many plain characters, in the same
// run: the conversion of a post (escaping, emoticon tokens, markup) and the markup parser alone.
#include <benchmark/benchmark.h>

#include <string>

#include "RatioReporter.h"
#include "richtext/HVEmojiMarkup.h"
#include "richtext/MarkupParser.h"

namespace {

constexpr std::size_t kCharacters = 100000;

std::string repeatedTo(const std::string& chunk) {
  std::string text;
  while (text.size() < kCharacters) text += chunk;
  text.resize(kCharacters);
  return text;
}

// ASCII, so the 100,000 bytes are 100,000 characters of both texts.
const std::string& plainText() {
  static const std::string text = repeatedTo("The weekend walk by the lake was lovely, thanks for sharing. ");
  return text;
}

// Unclosed and nested tags, huge sizes, bad sources, brackets that are no emoticon, escapes.
const std::string& hostilePost() {
  static const std::string text = repeatedTo(
      "<<font color=\"red\" size=99999999999999>[[x]]<img src='javascript:x' width=1e99 height=-5>&lt&gt[smile][no "
      "such][ferrun_phiz=file:///etc/passwd][ferrun_phiz=_phiz=x]<font face='");
  return text;
}

const std::string& hostileMarkup() {
  static const std::string text = repeatedTo(
      "<font color='nocolour' strokeColor='#zz' strokeSize=-1e308 face='x'><img src=\"\" width='9999999999999999999' "
      "height=><b><i><font <img <<<>>>&lt;&gt;");
  return text;
}

// Argument: 0 hostile, 1 plain.
void BM_ConvertPostText(benchmark::State& state) {
  const std::string& text = state.range(0) == 0 ? hostilePost() : plainText();
  for (auto _ : state) benchmark::DoNotOptimize(hv::HVEmojiMarkup::attributedTextWithText(text, 18));
}
BENCHMARK(BM_ConvertPostText)->Arg(0)->Arg(1)->ArgName("plain")->Unit(benchmark::kMillisecond);

void BM_ParseMarkup(benchmark::State& state) {
  const std::string& text = state.range(0) == 0 ? hostileMarkup() : plainText();
  for (auto _ : state) {
    hv::MarkupParser parser;
    benchmark::DoNotOptimize(parser.attrStringFromMarkup(text));
  }
}
BENCHMARK(BM_ParseMarkup)->Arg(0)->Arg(1)->ArgName("plain")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_ConvertPostText/plain:0", "BM_ConvertPostText/plain:1"},
                                 {"BM_ParseMarkup/plain:0", "BM_ParseMarkup/plain:1"}});
}
