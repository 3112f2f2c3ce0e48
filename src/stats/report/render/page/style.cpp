/*
 * Keeps the page's style sheet as one text with placeholders for four colours and fills them in
 * from the picture key. The legend's swatches and the shapes inside the SVG use the same
 * placeholders, so a colour changed in the key changes in both. The selectors are tied to class
 * names written elsewhere: "ranking" and "gap" by the tables, "context" by the origins' tables,
 * "swatch" by the legend, "option" and "warning" by the shared markup. Renaming a class there
 * without changing it here silently drops its look.
 */
#include "report/render/page/markup.hpp"

#include "pictures/picture_key.hpp"

#include <string_view>
#include <utility>

namespace complex32dynamic_stats {

namespace {

// The rows of a table stay one line high at any count of machines, so that
// a thousand of them still read; what is wider than the screen scrolls in
// its own box. At a phone's width the ranking's text is smaller and a
// machine's name stays on one line, cut with an ellipsis past 8.5rem (the
// list of machines gives it whole), so that its ratio, verdict and p stay
// in view.
constexpr const char *page_style = R"(
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; color: #111;
  line-height: 1.45; margin: 0 auto; max-width: 80rem; padding: 0 1rem 2rem;
  overflow-wrap: anywhere; }
h1 { font-size: 1.5rem; margin-bottom: .25rem; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 .25rem; }
p { margin: .4rem 0; max-width: 50rem; }
a { color: inherit; }
.pair { display: flex; flex-wrap: wrap; gap: .5rem 2rem;
  align-items: flex-start; }
.pair > * { min-width: 0; max-width: 100%; }
.pair > div { flex: 1 1 30rem; }
.pair > div.tables { flex: 0 1 auto; }
.pair > figure { flex: 1 1 20rem; max-width: 28rem; margin: 0; }
.scroll { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; margin: .25rem 0; }
th, td { padding: .1rem .45rem; text-align: right; white-space: nowrap;
  overflow-wrap: normal; }
th { background: #f2f2f2; font-weight: 600; vertical-align: bottom;
  white-space: normal; overflow-wrap: normal; }
.ranking { font-size: .92rem; }
tr:nth-child(even) td { background: #f7f7f7; }
td.name, th.name, td.verdict, th.verdict, .context td, .context th {
  text-align: left; }
td.name { max-width: 24rem; white-space: normal; overflow-wrap: anywhere; }
td.p, td.interval { color: #333; }
tr.baseline td { font-weight: bold; }
tr.gap td { text-align: center; color: #555; background: #fff; }
.swatch { display: inline-block; width: .8em; height: .8em;
  vertical-align: -.05em; }
.swatch.base { background: @BASE@; }
.swatch.faster { background: @FASTER@; }
.swatch.slower { background: @SLOWER@; }
.swatch.same { background: @SAME@; }
.context { font-size: .85rem; line-height: 1.25; }
.context td { padding-top: 0; padding-bottom: 0; }
.context td.name { position: sticky; left: 0; background: #fff; }
.context tr:nth-child(even) td.name { background: #f7f7f7; }
.context :target td, .context tr:target td { background: #fff3c4; }
details { margin: .4rem 0; }
summary { cursor: pointer; color: #1f3f6a; }
ul { margin: .25rem 0; padding-left: 1.25rem; }
.facts { font-size: 1.05rem; }
.rule, figcaption { font-size: .9rem; color: #333; }
.warning { color: #8a4b00; }
.option, figcaption a { white-space: nowrap; }
svg { display: block; width: 100%; height: auto; }
svg text { font-size: 13px; fill: #111; }
svg .tick { font-size: 11px; fill: #444; text-anchor: middle; }
svg .grid { stroke: #e2e2e2; }
svg .base { fill: @BASE@; fill-opacity: .35; }
svg .faster { fill: @FASTER@; fill-opacity: .35; }
svg .slower { fill: @SLOWER@; fill-opacity: .35; }
svg .same { fill: @SAME@; fill-opacity: .3; }
svg .value { stroke: #111; stroke-width: 2; }
svg .reference { stroke: @BASE@; stroke-width: 1.5; stroke-dasharray: 4 3; }
svg .marker { fill: #111; }
svg .name { unicode-bidi: isolate; }
svg .base-name { font-weight: bold; fill: @BASE@; }
svg .thin-name { font-size: 11px; paint-order: stroke; stroke: #fff;
  stroke-width: 3px; stroke-linejoin: round; }
@media (max-width: 30rem) {
  body { padding: 0 .5rem 2rem; }
  th, td { padding: .1rem .2rem; }
  .ranking { font-size: .8rem; }
  td.name { white-space: nowrap; overflow: hidden; text-overflow: ellipsis;
    max-width: 8.5rem; }
  td.verdict { white-space: normal; min-width: 4.5rem; }
  .context td.name { min-width: 9rem; max-width: 9rem; white-space: normal;
    overflow-wrap: anywhere; }
}
)";

// Works on its own copy of the text and returns it. The text searched for must not be empty: an
// empty one is found at every position, and the loop would never end.
std::string replaced(std::string text, std::string_view from,
                     std::string_view to) {
  // The search resumes after the inserted text, not inside it, so a replacement that contained the
  // placeholder would not be replaced again. In "fill: @BASE@;" the placeholder is found at 6; a
  // colour of seven characters takes its place, and the search goes on at 13, on the semicolon.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

} // namespace

std::string style_sheet() {
  // The constant stays untouched; each call fills in a fresh copy, so a caller that needs the
  // sheet more than once does better to keep the result.
  std::string style = page_style;
  // One pass per colour replaces every occurrence, such as the four of @BASE@: swatch, shape,
  // reference line and name. The closing @ keeps one placeholder from matching the start of
  // another, so the order of the pairs does not matter. A placeholder added to the sheet needs a
  // pair here, or it stays in the CSS, where a browser ignores the declaration. The list compiles
  // only if the pairs have one type, so the four colours must share theirs. The style is moved
  // into each pass and assigned back, which spares a copy of the sheet.
  for (const auto &[name, colour] :
       {std::pair{"@BASE@", base_colour}, std::pair{"@FASTER@", faster_colour},
        std::pair{"@SLOWER@", slower_colour}, std::pair{"@SAME@", same_colour}})
    style = replaced(std::move(style), name, colour);
  return style;
}

} // namespace complex32dynamic_stats
