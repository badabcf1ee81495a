/*
 * Checks the command-line helpers case by case with parameterized suites. They cover splitting a
 * raw Windows command line after the program's name, sorting arguments into Qt's, the program's
 * own and a help or version request, and telling which platform Qt starts on, which decides
 * whether X11's option spellings are Qt's. gtest names each case by its label, so a label must be
 * unique in its suite and made only of letters, digits and underscores. Environments are maps
 * turned into lookups, so no case reads the process's own environment.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using Arguments = std::vector<std::u16string>;

// One raw command line, program name included, and the arguments expected once that name is
// dropped.
struct SplitCase {
  const char* label;
  std::u16string_view commandLine;
  Arguments expected;
};

class WindowsCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(WindowsCommandLine, SplitsAfterProgramName) {
  EXPECT_EQ(core::SplitWindowsCommandLine(GetParam().commandLine), GetParam().expected);
}

// The cases fix how quotes and backslashes read: a quote only switches quoting and is itself
// removed, and a backslash stays a backslash even before a quote, so "C:\My Pages\" keeps its
// final backslash and C:\"my"dir gives C:\mydir; an empty quoted pair adds no argument. The
// control-character case splits its literal after each \x escape, because a hex escape runs on
// through following hex digits and \x01b would be one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    testing::Values(
        SplitCase{"NoArgument", u"Vellumine.exe", {}},
        SplitCase{
            "QuotedProgramName", u"\"C:\\Program Files\\Vellumine.exe\" C:\\site", {u"C:\\site"}},
        SplitCase{"TwoArguments", u"v.exe C:\\a C:\\b", {u"C:\\a", u"C:\\b"}},
        SplitCase{"QuotedWithSpaces",
                  u"v.exe \"C:\\My Pages\\index.html\" x",
                  {u"C:\\My Pages\\index.html", u"x"}},
        SplitCase{
            "TrailingBackslashInsideQuotes", u"v.exe \"C:\\My Pages\\\"", {u"C:\\My Pages\\"}},
        SplitCase{"DriveRootInQuotes", u"v.exe \"E:\\\"", {u"E:\\"}},
        SplitCase{"OnlyEmptyQuotedPair", u"v.exe \"\"", {}},
        SplitCase{"EmptyPairBeforeArgument", u"v.exe \"\" C:\\a", {u"C:\\a"}},
        SplitCase{"QuotesInsideArgumentRemoved", u"v.exe C:\\\"my\"dir", {u"C:\\mydir"}},
        SplitCase{"ControlCharactersSeparate",
                  u"v.exe\ta\x01"
                  u"b\x1F"
                  u"c",
                  {u"a", u"b", u"c"}},
        SplitCase{"TrailingBlanks", u"v.exe  a   ", {u"a"}}),
    [](const auto& info) { return std::string(info.param.label); });

using Environment = std::map<std::u16string, std::u16string>;

// The lambda holds its own copy of the map, so the lookup stays valid after the case's map is
// gone; an absent name gives no value, which is not the same as a name set to an empty string.
core::EnvironmentLookup Lookup(const Environment& environment) {
  return [environment](std::u16string_view name) -> std::optional<std::u16string> {
    const auto found = environment.find(std::u16string(name));
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
}

// One argument list, read under a path style and environment, with the three parts it should come
// apart into; request defaults to Run, so only the help and version cases give it.
struct ReadCase {
  const char* label;
  core::PathStyle style;
  Environment environment;
  Arguments arguments;
  Arguments toolkit;  // what Qt is started with
  Arguments program;  // the program's arguments
  core::Request request = core::Request::Run;
};

class ReadCommandLine : public testing::TestWithParam<ReadCase> {};

// All three parts are compared for each case, so an argument put in the wrong part, or dropped,
// fails at least one check.
TEST_P(ReadCommandLine, SeparatesQtsOptionsTheRequestAndTheProgramsArguments) {
  const ReadCase& c = GetParam();
  const core::CommandLine read = core::ReadCommandLine(c.style, Lookup(c.environment), c.arguments);
  EXPECT_EQ(read.toolkitArguments, c.toolkit);
  EXPECT_EQ(read.arguments, c.program);
  EXPECT_EQ(read.request, c.request);
}

// Short names keep the case tables on few lines.
constexpr auto Posix = core::PathStyle::Posix;
constexpr auto Win = core::PathStyle::Windows;
constexpr auto Help = core::Request::Help;
constexpr auto Version = core::Request::Version;
// Under DISPLAY alone Qt starts on xcb, so X11's spellings such as -title and the X11 plugin's
// -display are Qt's.
const Environment X11 = {{u"DISPLAY", u":0"}};
// With a Wayland session Qt starts on wayland before xcb; the cases expect the plugin's -display
// to stay Qt's there, while -title goes to the program.
const Environment WaylandSession = {{u"DISPLAY", u":0"}, {u"XDG_SESSION_TYPE", u"wayland"}};
// Naming the platform outright makes Qt start on offscreen, where no X11 option is Qt's.
const Environment Offscreen = {{u"QT_QPA_PLATFORM", u"offscreen"}};

// Options are Qt's with one dash or two, never three. One that needs a value takes the next
// argument even when empty or dash-led, and stays with the program when none follows; -platform is
// Qt's either way. Passes run in turn: in -style -platform xcb the -platform pass takes two first,
// leaving -style valueless. A -platform argument overrides the environment for X11 spellings.
// --help and --version need two dashes, and the first wins. The first -- ends options;
// --webEngineArgs, in any case, sends everything up to -- to Qt. Empty arguments are dropped.
INSTANTIATE_TEST_SUITE_P(
    Posix, ReadCommandLine,
    testing::Values(
        ReadCase{"NoArgument", Posix, X11, {}, {}, {}},
        ReadCase{"FolderOnly", Posix, X11, {u"/site"}, {}, {u"/site"}},
        ReadCase{"Switch", Posix, X11, {u"-reverse", u"/site"}, {u"-reverse"}, {u"/site"}},
        ReadCase{
            "DoubleDashSpelling", Posix, X11, {u"--reverse", u"/site"}, {u"--reverse"}, {u"/site"}},
        ReadCase{"ThreeDashesAreNoSpelling", Posix, X11, {u"---reverse"}, {}, {u"---reverse"}},
        ReadCase{"ValueFollows",
                 Posix,
                 X11,
                 {u"-style", u"fusion", u"/site"},
                 {u"-style", u"fusion"},
                 {u"/site"}},
        ReadCase{"ValueAttached",
                 Posix,
                 X11,
                 {u"--style=fusion", u"/site"},
                 {u"--style=fusion"},
                 {u"/site"}},
        ReadCase{"ValueLooksLikeAnOption",
                 Posix,
                 X11,
                 {u"-style", u"-reverse", u"/site"},
                 {u"-style", u"-reverse"},
                 {u"/site"}},
        ReadCase{
            "EmptyValue", Posix, X11, {u"-style", u"", u"/site"}, {u"-style", u""}, {u"/site"}},
        ReadCase{
            "NeedsValueAndHasNone", Posix, X11, {u"/site", u"-style"}, {}, {u"/site", u"-style"}},
        ReadCase{"TakesValueIfAnyAndHasNone",
                 Posix,
                 X11,
                 {u"/site", u"-platform"},
                 {u"-platform"},
                 {u"/site"}},
        ReadCase{"LaterPassSeesWhatEarlierPassesLeft",
                 Posix,
                 X11,
                 {u"-style", u"-platform", u"xcb"},
                 {u"-platform", u"xcb"},
                 {u"-style"}},
        ReadCase{
            "WidgetOptions",
            Posix,
            X11,
            {u"-stylesheet", u"a.qss", u"-stylesheet=b.qss", u"-widgetcount", u"-qdebug", u"/site"},
            {u"-stylesheet", u"a.qss", u"-stylesheet=b.qss", u"-widgetcount", u"-qdebug"},
            {u"/site"}},
        ReadCase{"GuiOptions",
                 Posix,
                 X11,
                 {u"-session", u"id", u"-plugin", u"tslib", u"-testability", u"/site"},
                 {u"-session", u"id", u"-plugin", u"tslib", u"-testability"},
                 {u"/site"}},
        ReadCase{"QmlDebugger",
                 Posix,
                 X11,
                 {u"-qmljsdebugger=port:1", u"-qmljsdebugger", u"port:2", u"/site"},
                 {u"-qmljsdebugger=port:1", u"-qmljsdebugger", u"port:2"},
                 {u"/site"}},
        ReadCase{
            "WindowOptions",
            Posix,
            X11,
            {u"-qwindowtitle", u"T", u"-qwindowgeometry", u"9x9", u"-qwindowicon", u"i", u"/site"},
            {u"-qwindowtitle", u"T", u"-qwindowgeometry", u"9x9", u"-qwindowicon", u"i"},
            {u"/site"}},
        ReadCase{"X11Spellings",
                 Posix,
                 X11,
                 {u"-title", u"T", u"-geometry", u"9x9", u"-icon", u"i", u"/site"},
                 {u"-title", u"T", u"-geometry", u"9x9", u"-icon", u"i"},
                 {u"/site"}},
        ReadCase{"X11PluginOptions",
                 Posix,
                 X11,
                 {u"-display", u":1", u"-name", u"n", u"-visual", u"33", u"-nograb", u"/site"},
                 {u"-display", u":1", u"-name", u"n", u"-visual", u"33", u"-nograb"},
                 {u"/site"}},
        ReadCase{"X11PluginOptionNeedsValue",
                 Posix,
                 X11,
                 {u"/site", u"-display"},
                 {},
                 {u"/site", u"-display"}},
        ReadCase{"PlatformArgumentEndsX11Spellings",
                 Posix,
                 X11,
                 {u"-platform", u"offscreen", u"-title", u"T", u"-display", u":1"},
                 {u"-platform", u"offscreen"},
                 {u"-title", u"T", u"-display", u":1"}},
        ReadCase{"PlatformArgumentStartsX11Spellings",
                 Posix,
                 Offscreen,
                 {u"-platform", u"xcb", u"-title", u"T", u"-display", u":1"},
                 {u"-platform", u"xcb", u"-title", u"T", u"-display", u":1"},
                 {}},
        ReadCase{"OffscreenHasNoX11Options",
                 Posix,
                 Offscreen,
                 {u"-title", u"T", u"-display", u":1", u"-reverse"},
                 {u"-reverse"},
                 {u"-title", u"T", u"-display", u":1"}},
        ReadCase{"WaylandSessionFallsBackToX11",
                 Posix,
                 WaylandSession,
                 {u"-title", u"T", u"-display", u":1", u"/site"},
                 {u"-display", u":1"},
                 {u"-title", u"T", u"/site"}},
        ReadCase{"Help", Posix, X11, {u"--help"}, {}, {}, Help},
        ReadCase{"Version", Posix, X11, {u"--version"}, {}, {}, Version},
        ReadCase{"HelpAfterQtsOptionsAndFolder",
                 Posix,
                 X11,
                 {u"-reverse", u"/site", u"--help"},
                 {u"-reverse"},
                 {u"/site"},
                 Help},
        ReadCase{"HelpAsQtsValue", Posix, X11, {u"-style", u"--help"}, {u"-style", u"--help"}, {}},
        ReadCase{"FirstRequestCounts", Posix, X11, {u"--version", u"--help"}, {}, {}, Version},
        ReadCase{"SingleDashSpellingIsNoRequest", Posix, X11, {u"-help"}, {}, {u"-help"}},
        ReadCase{"EndOfOptions", Posix, X11, {u"--", u"--help"}, {}, {u"--help"}},
        ReadCase{"EndOfOptionsKeepsQtsNames",
                 Posix,
                 X11,
                 {u"-reverse", u"--", u"-reverse", u"-style", u"x"},
                 {u"-reverse"},
                 {u"-reverse", u"-style", u"x"}},
        ReadCase{"EndOfOptionsEndsValues",
                 Posix,
                 X11,
                 {u"-style", u"--", u"/site"},
                 {},
                 {u"-style", u"/site"}},
        ReadCase{"OnlyTheFirstEndCounts", Posix, X11, {u"--", u"--", u"x"}, {}, {u"--", u"x"}},
        ReadCase{"EngineArguments",
                 Posix,
                 X11,
                 {u"/site", u"--webEngineArgs", u"--remote-debugging-port=9222", u"/other"},
                 {u"--webEngineArgs", u"--remote-debugging-port=9222", u"/other"},
                 {u"/site"}},
        ReadCase{"EngineSeparatorInAnyCase",
                 Posix,
                 X11,
                 {u"--WEBENGINEARGS", u"--help"},
                 {u"--WEBENGINEARGS", u"--help"},
                 {}},
        ReadCase{"QtsOptionsAmongEngineArguments",
                 Posix,
                 X11,
                 {u"--webEngineArgs", u"--x", u"-reverse"},
                 {u"--webEngineArgs", u"--x", u"-reverse"},
                 {}},
        ReadCase{"EngineArgumentsEndAtEndOfOptions",
                 Posix,
                 X11,
                 {u"--webEngineArgs", u"--x", u"--", u"/site"},
                 {u"--webEngineArgs", u"--x"},
                 {u"/site"}},
        ReadCase{"EmptyArgumentsDoNotCount",
                 Posix,
                 X11,
                 {u"", u"/a b/", u"", u"--", u"", u"x"},
                 {},
                 {u"/a b/", u"x"}},
        ReadCase{"NameThatIsNotUtf8",
                 Posix,
                 X11,
                 {u"-reverse", u"/tmp/caf\xDCE9"},
                 {u"-reverse"},
                 {u"/tmp/caf\xDCE9"}},
        ReadCase{"SingleDash", Posix, X11, {u"-"}, {}, {u"-"}}),
    [](const auto& info) { return std::string(info.param.label); });

// On Windows only the spellings common to all platforms are Qt's unless the environment names xcb,
// and then the cases expect -title to be Qt's but -display to stay with the program. An empty
// argument is kept here, unlike under Posix.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReadCommandLine,
    testing::Values(
        ReadCase{"Switch", Win, {}, {u"-reverse", u"C:\\site"}, {u"-reverse"}, {u"C:\\site"}},
        ReadCase{"ValueFollows",
                 Win,
                 {},
                 {u"--style", u"fusion", u"C:\\site"},
                 {u"--style", u"fusion"},
                 {u"C:\\site"}},
        ReadCase{"GuiAndWidgetOptions",
                 Win,
                 {},
                 {u"-session", u"id", u"-stylesheet=a.qss", u"C:\\site"},
                 {u"-session", u"id", u"-stylesheet=a.qss"},
                 {u"C:\\site"}},
        ReadCase{"NoX11Spellings",
                 Win,
                 {},
                 {u"-title", u"T", u"C:\\site"},
                 {},
                 {u"-title", u"T", u"C:\\site"}},
        ReadCase{"NoX11Plugin",
                 Win,
                 {},
                 {u"-display", u":1", u"C:\\site"},
                 {},
                 {u"-display", u":1", u"C:\\site"}},
        ReadCase{"X11SpellingsFollowThePlatformName",
                 Win,
                 {{u"QT_QPA_PLATFORM", u"xcb"}},
                 {u"-title", u"T", u"-display", u":1"},
                 {u"-title", u"T"},
                 {u"-display", u":1"}},
        ReadCase{"EndOfOptions", Win, {}, {u"--", u"-reverse"}, {}, {u"-reverse"}},
        ReadCase{"Help", Win, {}, {u"-reverse", u"--help"}, {u"-reverse"}, {}, Help},
        ReadCase{"EmptyArgumentCounts", Win, {}, {u""}, {}, {u""}}),
    [](const auto& info) { return std::string(info.param.label); });

// An environment and path style with the platform string Qt is expected to start on, several names
// separated by ';'.
struct PlatformCase {
  const char* label;
  core::PathStyle style;
  Environment environment;
  std::u16string_view platform;
};

class ToolkitStartPlatform : public testing::TestWithParam<PlatformCase> {};

TEST_P(ToolkitStartPlatform, FollowsQtsOwnChoice) {
  EXPECT_EQ(core::ToolkitStartPlatform(GetParam().style, Lookup(GetParam().environment)),
            GetParam().platform);
}

// With nothing set, Posix gives xcb and Windows gives windows; a Wayland display or session type
// puts wayland before xcb; a non-empty QT_QPA_PLATFORM wins under either style, while an empty one
// counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolkitStartPlatform,
    testing::Values(
        PlatformCase{"X11", Posix, X11, u"xcb"}, PlatformCase{"NoDisplayAtAll", Posix, {}, u"xcb"},
        PlatformCase{"WaylandDisplay", Posix, {{u"WAYLAND_DISPLAY", u"wayland-0"}}, u"wayland;xcb"},
        PlatformCase{"WaylandSessionType", Posix, WaylandSession, u"wayland;xcb"},
        PlatformCase{"OtherSessionType", Posix, {{u"XDG_SESSION_TYPE", u"x11"}}, u"xcb"},
        PlatformCase{"ChosenPlatform", Posix, Offscreen, u"offscreen"},
        PlatformCase{"EmptyChoiceDoesNotCount", Posix, {{u"QT_QPA_PLATFORM", u""}}, u"xcb"},
        PlatformCase{"Windows", Win, {}, u"windows"},
        PlatformCase{"ChosenOnWindows", Win, Offscreen, u"offscreen"}),
    [](const auto& info) { return std::string(info.param.label); });

// The version line is the program's name, a space, the given version and a newline. The usage text
// must start with its usage line, end with a newline and list each named option and key indented
// by two spaces and followed by one, so that "  -- " is not matched inside "  --help ".
TEST(CommandLineAnswers, VersionAndUsage) {
  EXPECT_EQ(core::VersionText(u"1.1.0"), u"Vellumine 1.1.0\n");
  const std::u16string_view usage = core::UsageText();
  EXPECT_TRUE(usage.starts_with(u"Usage: vellumine [OPTION]... [--] [FOLDER | FILE]\n"));
  for (const std::u16string_view option :
       {u"  --help ", u"  --version ", u"  -- ", u"  Ctrl+F ", u"  Ctrl+Shift+F ", u"  Ctrl+0 "}) {
    EXPECT_NE(usage.find(option), std::u16string_view::npos);
  }
  EXPECT_TRUE(usage.ends_with(u"\n"));
}

}  // namespace
