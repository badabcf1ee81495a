// What an untrusted page can and cannot do in the page area, measured with the real engine.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "ui/PageSite.h"
#include "ui/WindowProbe.h"

using namespace Qt::Literals::StringLiterals;

namespace {

namespace fs = std::filesystem;

// Each link is clicked as a user would, so that Back returns to the page that holds it.
TEST(PageSafety, LinksBetweenPagesKeepWorkingInTheView) {
  // The site's folder holds docs/page.html. Its Root() is joined with "/docs/q.html" so that the
  // second link carries an absolute address while the first stays relative.
  const Site site;
  // Both links share this block: fixed at the left edge, 300 by 100 pixels. The #absolute rule
  // moves the second one to top 100, so the clicks at y 50 and y 150 land on the relative and the
  // absolute link in turn.
  const std::string block =
      "style='position: fixed; left: 0; width: 300px; height: 100px; "
      "display: block'";
  Write(site.folder.Path() / "docs/page.html", "<title>start</title><a " + block +
                                                   " href='q.html'>q</a><a " + block + " href='" +
                                                   site.Root() +
                                                   "/docs/q.html' id='absolute'>q</a>"
                                                   "<style>#absolute { top: 100px; }</style>");
  const auto window = Open({Text(site.folder.Path() / "docs/page.html")});
  ASSERT_TRUE(ShowsPage(*window, u"start"_s));
  // The streamed y value tells which of the two links failed.
  for (const QPoint link : {QPoint(50, 50), QPoint(50, 150)}) {
    ClickPage(View(*window), Qt::LeftButton, link);
    EXPECT_TRUE(ShowsPage(*window, u"Q"_s)) << link.y();
    // Back after each click brings start up again, so the next point hits the same page and both
    // links go through the view's own history.
    View(*window)->back();
    EXPECT_TRUE(ShowsPage(*window, u"start"_s));
  }
}

// A FIFO never gets a writer here: reading it would block for good. z.html shows it as an image.
TEST(PageSafety, FifoWithAnHtmlNameIsListedAndShowsAnErrorAtOnce) {
  TemporaryFolder folder;
  folder.Page("a.html", "a");
  // The FIFO gets an .html name, so the list takes it for a page. The sorted entries show it
  // between the two real pages.
  ASSERT_EQ(mkfifo((folder.Path() / "x.html").c_str(), 0644), 0);
  folder.Page("z.html", "z", "<img src='x.html'>");
  const auto window = Open({folder.Text()});
  ASSERT_EQ(Entries(*window), QStringList({u"a.html"_s, u"x.html"_s, u"z.html"_s}));
  Select(*window, 1);
  // Selecting the FIFO must give the error page without ever waiting for a writer. Otherwise this
  // check would run out of time.
  EXPECT_TRUE(ShowsPage(*window, u"Not a regular file"_s));
  Select(*window, 2);
  // z.html points an img at the FIFO. Its own title still shows, so a sub-resource on the FIFO
  // holds nothing up either.
  EXPECT_TRUE(ShowsPage(*window, u"z"_s));
  // Going back to the first entry shows the window still answers after both FIFO loads.
  Select(*window, 0);
  EXPECT_TRUE(ShowsPage(*window, u"a"_s));
}

// A sparse file of a terabyte holds no data, so reading it through costs only time: minutes at
// memory speed. Its frames show what they can, and the next page shows as soon as it is chosen.
TEST(PageSafety, HugeFilesInFramesHoldNothingUp) {
  TemporaryFolder folder;
  folder.Page("a.html", "frames",
              "<iframe src='big.html'></iframe><iframe src='big.html'></iframe>"
              "<iframe src='big.html'></iframe>");
  // Only the first line is real text. resize_file then stretches the file to 2^40 bytes
  // (1,099,511,627,776) as a hole, so the disk holds just that line.
  std::ofstream(folder.Path() / "big.html") << "<p>start of a huge page</p>";
  fs::resize_file(folder.Path() / "big.html", std::uintmax_t{1} << 40);
  folder.Page("b.html", "next");
  const auto window = Open({folder.Text()});
  Select(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"frames"_s));
  // b.html must show while the three frames may still be reading their huge file.
  Select(*window, 1);
  EXPECT_TRUE(ShowsPage(*window, u"next"_s));
}

// Reads the state from /proc/<pid>/stat, whose line is "pid (name) state ...". The name may hold
// spaces and parentheses, so the last ')' is searched for and the state sits two places on. For
// "812 (a) b) R 1", rfind finds index 9 and the state is index 11, 'R'.
bool ProcessRuns(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // No readable line means the process is gone and reaped.
  if (!std::getline(stat, line)) return false;
  const std::size_t state = line.rfind(')') + 2;
  // A zombie, 'Z', has ended and only waits to be reaped, so it counts as not running.
  return state < line.size() && line[state] != 'Z';
}

TEST(PageSafety, LoopingPageGivesWayToTheNextAndItsRendererEnds) {
  TemporaryFolder folder;
  // The loop starts 100 ms after the script runs, so the title shows before the renderer hangs.
  // The 300 ms wait below makes sure the loop has begun before the pid is read.
  folder.Page("a.html", "loop",
              "<p>looping</p><script>setTimeout(() => { for (;;) {} }, 100);</script>");
  folder.Page("b.html", "next");
  const auto window = Open({folder.Text()});
  Select(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"loop"_s));
  QTest::qWait(300);
  // renderProcessPid gives 0 when no renderer process runs, which the next assert rules out.
  const qint64 looping = View(*window)->page()->renderProcessPid();
  ASSERT_GT(looping, 0);
  Select(*window, 1);
  EXPECT_TRUE(ShowsPage(*window, u"next"_s));
  // Choosing b.html must end the looping renderer, not merely hide it. The process is polled until
  // its /proc entry is gone or a zombie.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ProcessRuns(looping); }, kPageTimeoutMs));
  // Coming back must load a.html again in a working renderer.
  Select(*window, 0);
  EXPECT_TRUE(ShowsPage(*window, u"loop"_s));
}

// Kills the current page's renderer with SIGKILL, which it cannot catch, and expects a notice
// titled "Page stopped". A failing ASSERT_GT returns only from this helper, and the caller goes
// on.
void EndRenderer(const TfrmMain& window) {
  const qint64 pid = View(window)->page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_TRUE(ShowsPage(window, u"Page stopped"_s));
}

TEST(PageSafety, StoppedRendererIsToldAndEveryEntryShowsAfterwards) {
  TemporaryFolder folder;
  for (const char* name : {"a.html", "b.html", "c.html"}) folder.Page(name);
  const auto window = Open({folder.Text()});
  // Activating the window and focusing the list lets the key clicks reach the list. It also lets
  // the focus be compared after the kill.
  ASSERT_TRUE(Activate(*window));
  List(*window)->setFocus();
  Select(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"a.html"_s));

  EndRenderer(*window);
  // The notice must not take the keyboard focus away from the list.
  EXPECT_EQ(QApplication::focusWidget(), List(*window));
  // Down and Up load pages after the kill, so each needs a fresh renderer.
  QTest::keyClick(List(*window), Qt::Key_Down);
  EXPECT_TRUE(ShowsPage(*window, u"b.html"_s));
  QTest::keyClick(List(*window), Qt::Key_Up);
  EXPECT_TRUE(ShowsPage(*window, u"a.html"_s));

  EndRenderer(*window);
  // The second kill hits the renderer of the reloaded a.html, and the notice names that page.
  EXPECT_TRUE(PageTextOnceItHas(*View(*window), u"a.html stopped"_s).contains(u"a.html stopped"_s));
  // Row 0 is already selected, so the selection does not change. Only the click itself can bring
  // a.html back.
  const QRect entry = List(*window)->visualRect(List(*window)->model()->index(0, 0));
  QTest::mouseClick(List(*window)->viewport(), Qt::LeftButton, {}, entry.center());
  EXPECT_TRUE(ShowsPage(*window, u"a.html"_s));
}

// The stopped load reports its end after the renderer has gone; the focus stays where it was until
// the notice has loaded, and after.
TEST(PageSafety, RendererStoppedMidLoadLeavesTheFocusOnTheList) {
  TemporaryFolder folder;
  // The script loops before the page ends, so the load never finishes. Even so, the title check
  // must pass.
  folder.Page("a.html", "still loading", "<script>for (;;) {}</script>");
  const auto window = Open({folder.Text()});
  ASSERT_TRUE(Activate(*window));
  List(*window)->setFocus();
  Select(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"still loading"_s));

  EndRenderer(*window);
  // The 300 ms give the late end-of-load report time to arrive before the focus is compared.
  QTest::qWait(300);
  EXPECT_EQ(QApplication::focusWidget(), List(*window));
}

// A control that fills the page's top left, so that a click there opens its picker.
struct PickerCase {
  // label names the instance in the test output. control is the markup, which must carry id 'c'
  // for the script to find it.
  const char* label;
  const char* control;
};

class PagePicker : public testing::TestWithParam<PickerCase> {};

// Input through the X server, as a user gives it: Qt's own test events would pass by a modal
// window that holds the real ones.
void XInput(const QStringList& arguments) {
  // QProcess::execute returns -2 when xdotool cannot start and -1 when it crashes, so either fails
  // here. The wait gives the window time to handle the event.
  ASSERT_EQ(QProcess::execute(u"xdotool"_s, arguments), 0);
  QTest::qWait(200);
}

void XClick(const QWidget* widget, QPoint position) {
  // xdotool takes screen coordinates, so the widget point is mapped to global first. "click 1" is
  // the left button.
  const QPoint onScreen = widget->mapToGlobal(position);
  XInput({u"mousemove"_s, QString::number(onScreen.x()), QString::number(onScreen.y()), u"click"_s,
          u"1"_s});
}

void ClickEntry(const TfrmMain& window, int row) {
  // visualRect gives the row in viewport coordinates, so the viewport is the widget mapped from.
  XClick(List(window)->viewport(),
         List(window)->visualRect(List(window)->model()->index(row, 0)).center());
}

// Chooses File > Exit with the mouse.
void ExitByMouse(TfrmMain& window) {
  auto* menuBar = window.findChild<QMenuBar*>(u"mnbWin"_s);
  // The first action of the bar is taken to be File.
  QAction* file = menuBar->actions().front();
  XClick(menuBar, menuBar->actionGeometry(file).center());
  QMenu* menu = file->menu();
  // Exit's position is only known once the menu shows, so the wait comes before the second click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kPageTimeoutMs));
  XClick(menu, menu->actionGeometry(window.findChild<QAction*>(u"mniWinFileExit"_s)).center());
}

TEST_P(PagePicker, NeitherHoldsTheWindowNorOpensOneOfItsOwn) {
  TemporaryFolder folder;
  // The script stretches the control over 300 by 200 pixels at the top left, so the click at (100,
  // 100) hits it. Its handler sets the title 'clicked' 300 ms later, which shows the page kept
  // running after the picker was asked for.
  folder.Page("a.html", "picker",
              std::string(GetParam().control) +
                  "<script>const c = document.getElementById('c'); c.style = 'position: fixed; "
                  "left: 0; top: 0; width: 300px; height: 200px'; c.onclick = () => "
                  "setTimeout(() => document.title = 'clicked', 300);</script>");
  folder.Page("b.html");
  folder.Page("c.html");
  const auto window = Open({folder.Text()});
  ASSERT_TRUE(Activate(*window));
  ClickEntry(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"picker"_s));
  // Polled every 10 ms from here to the end, so even a brief window counts. Popups such as menus
  // are left out.
  bool sawWindow = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      sawWindow |=
          widget != window.get() && widget->isVisible() && !(widget->windowFlags() & Qt::Popup);
    }
  });
  watcher.start(10);
  XClick(View(*window), QPoint(100, 100));
  ASSERT_TRUE(ShowsPage(*window, u"clicked"_s));

  // A real click on another entry and a real Down key check that the list still takes input from
  // the X server.
  ClickEntry(*window, 1);
  EXPECT_TRUE(ShowsPage(*window, u"b.html"_s));
  XInput({u"key"_s, u"Down"_s});
  EXPECT_TRUE(ShowsPage(*window, u"c.html"_s));
  EXPECT_FALSE(sawWindow);
  // Leaving through the menu with the mouse shows the main window still takes real clicks. The
  // wait checks that it closed.
  ExitByMouse(*window);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPageTimeoutMs));
}

// The last argument names each instance by its label, as in
// Cases/PagePicker.NeitherHoldsTheWindowNorOpensOneOfItsOwn/Colour.
INSTANTIATE_TEST_SUITE_P(Cases, PagePicker,
                         testing::Values(PickerCase{"Colour", "<input type='color' id='c'>"},
                                         PickerCase{"Date", "<input type='date' id='c'>"},
                                         PickerCase{"Time", "<input type='time' id='c'>"},
                                         PickerCase{"File", "<input type='file' id='c'>"},
                                         PickerCase{"Select",
                                                    "<select id='c' size='1'><option>one</option>"
                                                    "<option>two</option></select>"}),
                         [](const testing::TestParamInfo<PickerCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(PageSafety, ContextMenuOffersOnlyActionsThatWork) {
  TemporaryFolder folder;
  folder.Page("a.html", "menu",
              "<a href='b.html' style='position: fixed; left: 0; top: 0; width: 300px; "
              "height: 200px; display: block'>link</a>");
  const auto window = Open({folder.Text()});
  Select(*window, 0);
  ASSERT_TRUE(ShowsPage(*window, u"menu"_s));
  QStringList offered;
  QTimer reader;
  // Every 10 ms the timer looks for an open popup menu. It records the texts of all non-separator
  // actions and closes the menu so it does not stay open.
  QObject::connect(&reader, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (const QAction* action : menu->actions())
        if (!action->isSeparator()) offered << action->text();
      menu->close();
    }
  });
  reader.start(10);
  // Mouse events go to the focus proxy, the widget that draws the page. Painted is asserted first
  // so the right-click lands on a drawn link.
  QWidget* surface = View(*window)->focusProxy();
  ASSERT_TRUE(Painted(View(*window)));
  QTest::mouseMove(surface, QPoint(100, 100));
  QTest::mousePress(surface, Qt::RightButton, {}, QPoint(100, 100));
  QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !offered.isEmpty(); }, kPageTimeoutMs));
  const QWebEnginePage* page = View(*window)->page();
  // Texts are compared with the page's own action texts, so the check holds in any language.
  EXPECT_TRUE(offered.contains(page->action(QWebEnginePage::CopyLinkToClipboard)->text()));
  // Each of these would open a window, write a file or show source or an inspector. None may be
  // offered.
  for (const QWebEnginePage::WebAction refused :
       {QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewWindow,
        QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::SavePage, QWebEnginePage::ViewSource,
        QWebEnginePage::InspectElement}) {
    EXPECT_FALSE(offered.contains(page->action(refused)->text()))
        << page->action(refused)->text().toStdString();
  }
}

// The folder argument "docs" is relative to the current folder of the process.
TEST(PageSafety, RelativeFolderArgumentShowsItsOwnPages) {
  TemporaryFolder folder;
  Write(folder.Path() / "docs/p.html", "<title>relative</title>");
  // The process's current folder is shared by later tests in the same process, so it is set back
  // at the end.
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  const auto window = Open({u"docs"});
  Select(*window, 0);
  // On failure the view's title shows which page loaded instead.
  EXPECT_TRUE(ShowsPage(*window, u"relative"_s)) << View(*window)->title().toStdString();
  fs::current_path(before);
}

}  // namespace
