#include "report/page_pictures.hpp"

#include "pictures/interval_picture.hpp"
#include "pictures/picture_key.hpp"
#include "report/page_markup.hpp"
#include "text/markup.hpp"
#include "text/number_text.hpp"

namespace complex32dynamic_stats {

namespace {

// The machine's comparison with its peers, where it is slower than they.
const PeerComparison *slower_than_peers(const RankReport &report,
                                        std::size_t machine) {
  for (const PeerComparison &slow : report.peers.slower)
    if (slow.machine == machine)
      return &slow;
  return nullptr;
}

PictureRow picture_row(const RankReport &report, std::size_t k) {
  PictureRow row;
  row.name = report.machines[k].name;
  row.anchor = anchor_of(k);
  row.base = k == report.baseline;
  return row;
}

std::string legend(const RankReport &report, const std::string &marks) {
  return "<figcaption><span class=\"swatch base\"></span> the baseline, " +
         html_name(report.machines[report.baseline].name) +
         "; <span class=\"swatch other\"></span> the other machines. " +
         xml_escaped(marks) +
         (report.peers.slower.empty() ? std::string()
                                      : " &#9654;: slower than its peers.") +
         "</figcaption>\n";
}

} // namespace

std::string overall_picture(const RankReport &report) {
  IntervalPicture picture;
  picture.description = "Every machine's overall ratio to the baseline with "
                        "its 95 % interval, fastest first";
  picture.axis_label = "overall ratio to the baseline (above 1, faster)";
  picture.reference = 1;
  for (const std::size_t k : report.overall_order) {
    PictureRow row = picture_row(report, k);
    const OverallComparison &o = report.machines[k].overall;
    row.value = o.ratio;
    row.interval = o.ratio_interval;
    row.figure = fixed_text(o.ratio, 3);
    row.marked = slower_than_peers(report, k) != nullptr;
    picture.rows.push_back(row);
  }
  return "<figure>\n" + interval_picture(picture) +
         legend(report, "Black bar: the overall ratio. Band: its 95 % "
                        "interval. Dashed line: the baseline.") +
         "</figure>\n";
}

std::string test_picture(const RankReport &report, std::size_t test) {
  IntervalPicture picture;
  picture.description = std::string(test_names[test]) +
                        ": each machine's median and its 95 % interval, "
                        "fastest first";
  picture.axis_label = "It is, M Executions/Secs";
  picture.reference =
      report.machines[report.baseline].report.tests[test].median;
  for (const std::size_t k : report.order[test]) {
    PictureRow row = picture_row(report, k);
    const Summary &summary = report.machines[k].report.tests[test];
    row.value = summary.median;
    row.interval = summary.median_interval;
    row.figure = significant_text(summary.median);
    const PeerComparison *slow = slower_than_peers(report, k);
    row.marked = slow != nullptr && slow->slower_tests[test];
    picture.rows.push_back(row);
  }
  return "<figure>\n" + interval_picture(picture) +
         legend(report, std::string(median_mark_words) + " " +
                            median_band_words +
                            " Dashed line: the baseline's median.") +
         "</figure>\n";
}

} // namespace complex32dynamic_stats
