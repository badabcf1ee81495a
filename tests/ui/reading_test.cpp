// Find in page, zoom and links that ask for a new window, through the real engine.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>
#include <QWheelEvent>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "ui/WindowProbe.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Bar is null until the find bar exists, which the first FindInPage check allows for. Count and
// Field assume it does exist.
QFrame* Bar(const TfrmMain& window) { return window.findChild<QFrame*>(u"TFindBar"_s); }
QString Count(const TfrmMain& window) {
  return Bar(window)->findChild<QLabel*>(u"lblFindCount"_s)->text();
}
QLineEdit* Field(const TfrmMain& window) {
  return Bar(window)->findChild<QLineEdit*>(u"edtFind"_s);
}

// The label changes only after the engine reports its find result, hence the polling.
bool CountsTo(const TfrmMain& window, const QString& count) {
  return QTest::qWaitFor([&] { return Count(window) == count; }, kPageTimeoutMs);
}

// The page area as designed: the page fills the whole panel.
bool PageFillsItsPanel(const TfrmMain& window) {
  // True when the view takes the parent's whole content rect, so no bar shares the panel.
  return View(window)->geometry() == View(window)->parentWidget()->contentsRect();
}

class FindInPage : public testing::Test {
 protected:
  void SetUp() override {
    // Matched without regard to case, "apple" occurs three times in a.html (apple, Apple, apple)
    // and once in b.html. That gives counts of 3 and 1.
    folder_.Page("a.html", "fruit", "<p>apple, banana</p><p>Apple pie</p><p>an apple</p>");
    folder_.Page("b.html", "more", "<p>one apple only</p>");
    window_ = Open({folder_.Text()});
    ASSERT_TRUE(Activate(*window_));
    Select(*window_, 0);
    ASSERT_TRUE(ShowsPage(*window_, u"fruit"_s));
    // The focus starts in the list, so Ctrl+F is also checked from there.
    List(*window_)->setFocus();
  }

  void Press(QKeyCombination key) {
    // Keys go to whichever widget has the focus, as a user's would.
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
  }

  TemporaryFolder folder_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(FindInPage, CountsMovesAndWrapsThroughTheMatches) {
  ASSERT_TRUE(Bar(*window_) == nullptr || Bar(*window_)->isHidden());
  Press(Qt::CTRL | Qt::Key_F);
  ASSERT_NE(Bar(*window_), nullptr);
  EXPECT_TRUE(Bar(*window_)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Field(*window_));
  QTest::keyClicks(Field(*window_), u"apple"_s);
  // Return and F3 step forward, Shift with either steps back. Forward from 3 of 3 wraps to 1, and
  // back from 1 wraps to 3.
  EXPECT_TRUE(CountsTo(*window_, u"1 of 3"_s));
  Press(QKeyCombination(Qt::Key_Return));
  EXPECT_TRUE(CountsTo(*window_, u"2 of 3"_s));
  Press(QKeyCombination(Qt::Key_F3));
  EXPECT_TRUE(CountsTo(*window_, u"3 of 3"_s));
  Press(QKeyCombination(Qt::Key_Return));
  EXPECT_TRUE(CountsTo(*window_, u"1 of 3"_s)) << "the next match after the last is the first";
  Press(Qt::SHIFT | Qt::Key_Return);
  EXPECT_TRUE(CountsTo(*window_, u"3 of 3"_s));
  Press(Qt::SHIFT | Qt::Key_F3);
  EXPECT_TRUE(CountsTo(*window_, u"2 of 3"_s));
  // Adding "s" makes "apples", which no page holds.
  QTest::keyClicks(Field(*window_), u"s"_s);
  EXPECT_TRUE(CountsTo(*window_, u"No matches"_s));
}

TEST_F(FindInPage, StaysOpenForTheNextPageAndEscGivesTheFocusBack) {
  Press(Qt::CTRL | Qt::Key_F);
  QTest::keyClicks(Field(*window_), u"apple"_s);
  ASSERT_TRUE(CountsTo(*window_, u"1 of 3"_s));
  Select(*window_, 1);
  ASSERT_TRUE(ShowsPage(*window_, u"more"_s));
  // The open bar searches each newly shown page; b.html gives 1 of 1. While open it shares the
  // panel, so the view no longer fills it.
  EXPECT_TRUE(CountsTo(*window_, u"1 of 1"_s)) << "the new page was not searched";
  EXPECT_FALSE(PageFillsItsPanel(*window_));
  Field(*window_)->setFocus();
  // Escape hides the bar and hands the focus to the list, where it was before Ctrl+F.
  Press(QKeyCombination(Qt::Key_Escape));
  EXPECT_TRUE(Bar(*window_)->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), List(*window_));
  // The layout settles after the hide, so the size is polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return PageFillsItsPanel(*window_); }))
      << "the closed bar still takes room";
  Select(*window_, 0);
  ASSERT_TRUE(ShowsPage(*window_, u"fruit"_s));
  Press(Qt::CTRL | Qt::Key_F);
  // Reopening selects the earlier words, so typing replaces them, and the current page is searched
  // again.
  EXPECT_EQ(Field(*window_)->selectedText(), u"apple"_s);
  EXPECT_TRUE(CountsTo(*window_, u"1 of 3"_s))
      << "the reopened bar did not search this page: " << Count(*window_).toStdString();
}

TEST_F(FindInPage, TheCloseButtonHidesTheBar) {
  // Here the focus starts in the page. The close button must return it to that same widget.
  View(*window_)->setFocus();
  QWidget* pageFocus = QApplication::focusWidget();
  Press(Qt::CTRL | Qt::Key_F);
  ASSERT_TRUE(Bar(*window_)->isVisible());
  QTest::mouseClick(Bar(*window_)->findChild<QWidget*>(u"btnFindClose"_s), Qt::LeftButton);
  EXPECT_TRUE(Bar(*window_)->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), pageFocus);
}

// Zoom holds for every page shown until the program ends; the page itself sees it as the pixel
// ratio of its CSS pixels.
class PageZoom : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Page("a.html", "first");
    folder_.Page("b.html", "second");
    // c.html hangs its renderer 100 ms after loading, for the replacement case.
    folder_.Page("c.html", "loop", "<script>setTimeout(() => { for (;;) {} }, 100);</script>");
    window_ = Open({folder_.Text()});
    ASSERT_TRUE(Activate(*window_));
    Select(*window_, 0);
    ASSERT_TRUE(ShowsPage(*window_, u"first"_s));
  }

  void Press(QKeyCombination key) {
    // Zoom keys go to the list, so they must work while the list has the focus.
    QTest::keyClick(List(*window_), key.key(), key.keyboardModifiers());
  }

  // The page's own measure of its zoom: how many device pixels one of its CSS pixels takes.
  double PixelRatio() {
    // The callback runs later, so the result lives in a shared object the lambda keeps alive even
    // after a timed-out call has returned. A timeout gives 0, which matches no zoom step.
    const auto ratio = std::make_shared<std::optional<double>>();
    View(*window_)->page()->runJavaScript(
        u"window.devicePixelRatio"_s,
        [ratio](const QVariant& value) { *ratio = value.toDouble(); });
    if (!QTest::qWaitFor([&] { return ratio->has_value(); }, kPageTimeoutMs)) return 0;
    return **ratio;
  }

  bool PageZoomedTo(double factor) {
    // The script is run again on each poll. A tolerance of 0.01 allows for rounding in the
    // reported ratio.
    return QTest::qWaitFor([&] { return qAbs(PixelRatio() - factor) < 0.01; }, kPageTimeoutMs);
  }

  void TurnWheel(int angle) {
    QWidget* page = View(*window_)->focusProxy();
    const QPointF at(100, 100);
    // angleDelta counts eighths of a degree, and 120 is one notch of a standard wheel. Ctrl makes
    // it a zoom turn.
    QWheelEvent wheel(at, page->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &wheel);
  }

  TemporaryFolder folder_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(PageZoom, KeysMoveThroughTheBrowserStepsAndHoldForTheNextPage) {
  // Ctrl+= goes 1.0 to 1.1 and Ctrl+Plus 1.1 to 1.25, so both zoom in. zoomFactor is read at once,
  // while the page's pixel ratio follows later.
  Press(Qt::CTRL | Qt::Key_Equal);
  EXPECT_DOUBLE_EQ(View(*window_)->zoomFactor(), 1.1);
  Press(Qt::CTRL | Qt::Key_Plus);
  EXPECT_TRUE(PageZoomedTo(1.25));
  Select(*window_, 1);
  ASSERT_TRUE(ShowsPage(*window_, u"second"_s));
  EXPECT_TRUE(PageZoomedTo(1.25)) << "the next page lost the zoom";
  // Three steps down from 1.25: 1.1, 1.0, 0.9. Ctrl+0 then returns to 1.0.
  Press(Qt::CTRL | Qt::Key_Minus);
  Press(Qt::CTRL | Qt::Key_Minus);
  Press(Qt::CTRL | Qt::Key_Minus);
  EXPECT_TRUE(PageZoomedTo(0.9));
  Press(Qt::CTRL | Qt::Key_0);
  EXPECT_TRUE(PageZoomedTo(1.0));
}

// A page whose renderer hangs is replaced by a new page object, which keeps the zoom.
TEST_F(PageZoom, HoldsForThePageThatReplacedAHungOne) {
  // One step out gives 0.9 before the hang.
  Press(Qt::CTRL | Qt::Key_Minus);
  Select(*window_, 2);
  ASSERT_TRUE(ShowsPage(*window_, u"loop"_s));
  QTest::qWait(300);
  const QWebEnginePage* hung = View(*window_)->page();
  Select(*window_, 1);
  ASSERT_TRUE(ShowsPage(*window_, u"second"_s));
  // hung is only compared, never dereferenced, since the old page may already be gone.
  ASSERT_NE(View(*window_)->page(), hung) << "the hung page was not replaced";
  EXPECT_TRUE(PageZoomedTo(0.9));
}

TEST_F(PageZoom, CtrlWheelUsesTheSameSteps) {
  // 120 is one notch in, giving 1.1.
  TurnWheel(120);
  EXPECT_TRUE(PageZoomedTo(1.1));
  // A touchpad's small turns add up to one notch.
  TurnWheel(-60);
  // Half a notch changes nothing yet.
  EXPECT_DOUBLE_EQ(View(*window_)->zoomFactor(), 1.1);
  // The second half completes a notch back to 1.0, and the full notch after it gives 0.9.
  TurnWheel(-60);
  TurnWheel(-120);
  EXPECT_TRUE(PageZoomedTo(0.9));
}

// A page whose links ask for a new window: the link covers the page's top left corner, the button
// its top right, both clicked as a user would.
class NewWindowLinks : public testing::Test {
 protected:
  void SetUp() override {
    // The link covers x 0 to 200 and the button x 300 to 500, so clicks at (50, 50) and (400, 50)
    // hit one each. The button calls window.open with the popup feature.
    folder_.Page("a.html", "links",
                 "<a style='position: fixed; left: 0; top: 0; width: 200px; height: 100px' "
                 "target='_blank' href='c.html'>new tab</a>"
                 "<button style='position: fixed; left: 300px; top: 0; width: 200px; "
                 "height: 100px' onclick=\"window.open('c.html', 'w', 'popup')\">open</button>");
    // b.html calls window.open after load with no click at all, then sets the title 'tried' so the
    // check knows the call has run.
    folder_.Page("b.html", "unasked",
                 "<script>window.onload = () => setTimeout(() => { window.open('c.html'); "
                 "document.title = 'tried'; }, 0);</script>");
    folder_.Page("c.html", "target");
    window_ = Open({folder_.Text()});
    ASSERT_TRUE(Activate(*window_));
    // The count once the window is open; no case may raise it.
    windows_ = QApplication::topLevelWidgets().size();
  }

  void ClickOnLinksPage(QPoint at) {
    Select(*window_, 0);
    ASSERT_TRUE(ShowsPage(*window_, u"links"_s));
    ClickPage(View(*window_), Qt::LeftButton, at);
    // The target must load in this same view, add no top-level window, and leave Back able to
    // return.
    EXPECT_TRUE(ShowsPage(*window_, u"target"_s));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_);
    View(*window_)->back();
    EXPECT_TRUE(ShowsPage(*window_, u"links"_s)) << "Back did not return";
  }

  TemporaryFolder folder_;
  std::unique_ptr<TfrmMain> window_;
  qsizetype windows_ = 0;
};

TEST_F(NewWindowLinks, ATargetedLinkShowsItsPageHere) { ClickOnLinksPage(QPoint(50, 50)); }

TEST_F(NewWindowLinks, AClickThatOpensAWindowShowsItsPageHere) {
  ClickOnLinksPage(QPoint(400, 50));
}

TEST_F(NewWindowLinks, AWindowAPageOpensByItselfOpensNowhere) {
  Select(*window_, 1);
  ASSERT_TRUE(ShowsPage(*window_, u"tried"_s));
  // Half a second lets any page opened from the call load before the title and window count are
  // checked.
  QTest::qWait(500);
  EXPECT_EQ(View(*window_)->title(), u"tried"_s);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_);
  // The window still answers its keys: Down in the list shows the next page.
  List(*window_)->setFocus();
  // Down from b.html selects c.html, whose title is "target".
  QTest::keyClick(List(*window_), Qt::Key_Down);
  EXPECT_TRUE(ShowsPage(*window_, u"target"_s));
}

}  // namespace
