// The renderer: the files it writes are what their formats say (a PNG a reader
// decodes at the size and resolution asked, with its pHYs chunk checked by its own
// CRC; an SVG and a PDF), the ticks of an axis are round and written with the
// user's separator, and a refused path leaves no file.
#include "charts/chart_render.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "charts/axis_ticks.h"

namespace ondrel::charts {
namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

Chart SmallChart() {
  Chart c;
  c.title = "Médias de cultivar";
  c.x.title = "cultivar";
  c.y.title = "produção";
  c.x.categories = {"A", "B", "C"};
  c.y.includeZero = true;
  c.bars = {{0, 2, 1, "b", 0}, {1, 5, 1, "ab", 0}, {2, 9, 1, "a", 0}};
  c.notes = {"Médias seguidas pela mesma letra não diferem entre si."};
  return c;
}

TEST(ChartRender, PngDecodesAtThePageSizeAndRecordsItsResolution) {
  Page page;  // 454 × 283 points at 300 dpi
  const std::string png = RenderChart(SmallChart(), Format::kPng, page);
  ASSERT_EQ(png.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  EXPECT_EQ(BigEndian(png, 16), 1892u);  // ceil(454 × 300 / 72)
  EXPECT_EQ(BigEndian(png, 20), 1180u);  // ceil(283 × 300 / 72)
  // pHYs right after IHDR: 9 bytes, 300 dpi = 11811 pixels per metre, unit metre.
  ASSERT_EQ(BigEndian(png, 33), 9u);
  ASSERT_EQ(png.substr(37, 4), "pHYs");
  EXPECT_EQ(BigEndian(png, 41), 11811u);
  EXPECT_EQ(BigEndian(png, 45), 11811u);
  EXPECT_EQ(png[49], '\x01');
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + 37), 13);
  EXPECT_EQ(BigEndian(png, 50), crc);

  const std::string path = testing::TempDir() + "chart_render.png";
  std::string error;
  ASSERT_TRUE(WriteChart(path, SmallChart(), page, error)) << error;
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 1892);
  EXPECT_EQ(cairo_image_surface_get_height(read), 1180);
  cairo_surface_destroy(read);
  std::filesystem::remove(path);
}

TEST(ChartRender, VectorFormatsAndRefusedPaths) {
  const std::string svg = RenderChart(SmallChart(), Format::kSvg);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"454pt\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const std::string pdf = RenderChart(SmallChart(), Format::kPdf);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);

  EXPECT_EQ(FormatOfPath("a.PNG"), Format::kPng);
  EXPECT_EQ(FormatOfPath("dir.x/a.svg"), Format::kSvg);
  EXPECT_EQ(FormatOfPath("a.Pdf"), Format::kPdf);
  EXPECT_FALSE(FormatOfPath("a.jpg"));
  EXPECT_FALSE(FormatOfPath("a.bmp"));
  EXPECT_FALSE(FormatOfPath("png"));
  std::string error;
  const std::string jpg = testing::TempDir() + "chart_render.jpg";
  EXPECT_FALSE(WriteChart(jpg, SmallChart(), {}, error));
  EXPECT_EQ(error, "formato desconhecido (use .png, .svg ou .pdf)");
  EXPECT_FALSE(std::filesystem::exists(jpg));
  EXPECT_FALSE(WriteChart("/nonexistent-dir/x.png", SmallChart(), {}, error));
  EXPECT_FALSE(error.empty());
  // A resolution that would ask for gigabytes is refused, not attempted.
  Page huge;
  huge.dpi = 100000;
  EXPECT_THROW(RenderChart(SmallChart(), Format::kPng, huge), std::invalid_argument);

  EXPECT_EQ(NumberedPath("fig.png", 1), "fig.png");
  EXPECT_EQ(NumberedPath("fig.png", 3), "fig-3.png");
  EXPECT_EQ(NumberedPath("dir.v/fig", 2), "dir.v/fig-2");
}

TEST(ChartRender, DataWithoutFiniteValuesStillDraws) {
  Chart c;
  c.series.push_back({"", {{NAN, 1}, {INFINITY, 2}}, true, false, Marker::kCircle});
  c.bars.push_back({0, NAN, 0, "a", 0});
  for (const Format f : {Format::kPng, Format::kSvg, Format::kPdf}) {
    EXPECT_FALSE(RenderChart(c, f, {100, 80, 72, '.'}).empty());
  }
}

// Ranges worked by hand: the step is the first of 1, 2, 2.5, 5 × 10^k not below a
// sixth of the range, and the range widens to its multiples.
TEST(AxisTicks, RoundStepsWithTheUsersSeparator) {
  struct Case {
    double lo, hi;
    char separator;
    double first, last;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // 13.8 / 6 = 2.3 → 2.5
      {43.3, 57.1, ',', 42.5, 57.5, {"42,5", "45,0", "47,5", "50,0", "52,5", "55,0", "57,5"}},
      {0, 9.5, '.', 0, 10, {"0", "2", "4", "6", "8", "10"}},
      // −2.6 to 3.7: 1.05 → 2; the tick at zero has no sign.
      {-2.6, 3.7, ',', -4, 4, {"-4", "-2", "0", "2", "4"}},
      // 0.007 / 6 = 0.00117 → 0.002
      {0.012, 0.019, ',', 0.012, 0.020, {"0,012", "0,014", "0,016", "0,018", "0,020"}},
  };
  for (const Case& c : cases) {
    double lo = c.lo, hi = c.hi;
    const std::vector<Tick> ticks = RoundTicks(lo, hi, c.separator);
    EXPECT_DOUBLE_EQ(lo, c.first) << c.lo;
    EXPECT_NEAR(hi, c.last, 1e-12) << c.hi;
    ASSERT_EQ(ticks.size(), c.labels.size()) << c.lo;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].label, c.labels[i]);
  }
  // A single value opens into a range around it.
  double lo = 5, hi = 5;
  EXPECT_FALSE(RoundTicks(lo, hi, '.').empty());
  EXPECT_LT(lo, 5);
  EXPECT_GT(hi, 5);
}

}  // namespace
}  // namespace ondrel::charts
