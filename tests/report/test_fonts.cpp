#include <gtest/gtest.h>

#include "report/page_document.h"

namespace kelmu {
namespace {

// Twips of one em at a size: 20 twips to the point.
double Em(double points) { return points * 20.0; }

struct WidthCase {
  const char* text;
  double ems;  // advance in ems: half for ASCII, full for full-width
};

class FontWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FontWidth, AdvanceIsHalfOrFullEm) {
  const WidthCase c = GetParam();
  for (double size : {11.0, 5.5, 8.0}) {
    EXPECT_NEAR(MeasureTextWidth("ＭＳ 明朝", size, c.text), c.ems * Em(size), 1e-9)
        << c.text << " at " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Report, FontWidth,
    ::testing::Values(WidthCase{"m", 0.5}, WidthCase{"12.500", 3.0}, WidthCase{" ", 0.5},
                      WidthCase{"(kN/  )", 3.5}, WidthCase{"　", 1.0}, WidthCase{"Ａ", 1.0},
                      WidthCase{"設計条件", 4.0}, WidthCase{"㎝", 1.0}, WidthCase{"π", 1.0},
                      WidthCase{"　§１　設計条件", 8.0}, WidthCase{"", 0.0}));

// The database names the IPA fonts in English, or in Japanese under a
// Japanese locale (this program also runs under one, see the CMake file).
TEST(ReportFont, MinchoNamesResolveToIpaMincho) {
  const std::string mincho = InstalledFamily("IPAMincho"), gothic = InstalledFamily("IPAGothic");
  EXPECT_TRUE(mincho == "IPAMincho" || mincho == "IPA明朝") << mincho;
  EXPECT_TRUE(gothic == "IPAGothic" || gothic == "IPAゴシック") << gothic;
  EXPECT_EQ(ResolveFontFamily("ＭＳ 明朝"), mincho);
  EXPECT_EQ(ResolveFontFamily("MS Mincho"), mincho);
  EXPECT_EQ(ResolveFontFamily("ＭＳ ゴシック"), gothic);
  EXPECT_EQ(InstalledFamily("NoSuchFontFamilyAnywhere"), "");
}

TEST(ReportFont, MissingFontIsReported) {
  EXPECT_THROW(MeasureTextWidth("NoSuchFontFamilyAnywhere", 11, "abc"), ReportFontError);
  PageDocument doc;
  EXPECT_THROW(doc.SetFontName("NoSuchFontFamilyAnywhere"), ReportFontError);
  EXPECT_EQ(doc.FontName(), "ＭＳ 明朝");  // the old font stays
  try {
    MeasureTextWidth("NoSuchFontFamilyAnywhere", 11, "abc");
  } catch (const ReportFontError& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchFontFamilyAnywhere"), std::string::npos);
  }
}

TEST(ReportFont, HeightIsAscentPlusDescentAndScalesWithSize) {
  const double h11 = MeasureTextHeight("ＭＳ 明朝", 11);
  // A line of a Japanese font is about an em high, a little more with
  // its descent.
  EXPECT_GT(h11, Em(11));
  EXPECT_LT(h11, 1.25 * Em(11));
  EXPECT_NEAR(MeasureTextHeight("ＭＳ 明朝", 5.5), h11 / 2, 1e-9);
  EXPECT_LT(MeasureAscent("ＭＳ 明朝", 11), h11);
}

TEST(ReportFont, DocumentMeasuresInItsCurrentFont) {
  PageDocument doc;
  doc.SetFontName("ＭＳ 明朝");
  doc.SetFontSize(10);
  EXPECT_NEAR(doc.TextWidth("σsa"), 0.5 * Em(10) + 0.5 * Em(10) + 1.0 * Em(10), 1e-9);
  doc.SetFontSize(9);
  EXPECT_NEAR(doc.TextWidth("1.000"), 2.5 * Em(9), 1e-9);
}

}  // namespace
}  // namespace kelmu
