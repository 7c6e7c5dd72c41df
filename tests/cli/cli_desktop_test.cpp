// Desktop integration: the MIME type tells vehicle archives from Unix ar
// libraries, the thumbnailer's command line draws a thumbnail, the desktop
// entry is valid, and an install puts everything in place.
#include <filesystem>
#include <fstream>
#include <regex>

#include "CliRun.h"
#include "ShellRun.h"
#include "demo/VanModel.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDesktop = fs::path(KARVELO_SOURCE_DIR) / "desktop";

// The shell's own lookup decides, so a test can skip itself where a program is not installed.
bool HasProgram(const std::string& name) { return RunShell("command -v " + name).Status == 0; }

// Returns the text after the first line starting with the key and "=", whatever group it is in.
// "Exec" does not match a "TryExec=" line, since the match must be at the line's start. A missing
// key or an unreadable file gives an empty string.
std::string EntryValue(const fs::path& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

class DesktopTest : public CliTest {};

// With the system's types and ours in a database of its own, GIO names the
// type of each file by its name and content.
TEST_F(DesktopTest, MimeTypeNeedsBothTheNameAndTheZipSignature) {
  if (!HasProgram("update-mime-database") || !HasProgram("gio") ||
      !fs::exists("/usr/share/mime/packages/freedesktop.org.xml"))
    GTEST_SKIP() << "shared-mime-info and gio are needed";
  const fs::path packages = dir.Path() / "data" / "mime" / "packages";
  fs::create_directories(packages);
  fs::copy_file("/usr/share/mime/packages/freedesktop.org.xml", packages / "freedesktop.org.xml");
  fs::copy_file(kDesktop / "karvelo-vehicle.xml", packages / "karvelo-vehicle.xml");
  // Must follow both copies: it compiles the packages into the database that gio reads.
  ASSERT_EQ(RunShell("update-mime-database " + (dir.Path() / "data" / "mime").string()).Status, 0);

  const std::vector<uint8_t> van = WriteZip(DemoVanEntries());
  WriteBytesFile(File("van.ar"), van);
  // The same bytes under another extension must stay a plain ZIP, while libm.ar below has the
  // right extension but the "!<arch>" signature of a Unix library.
  WriteBytesFile(File("van.zip"), van);
  WriteBytesFile(
      File("libm.ar"),
      BytesOf("!<arch>\nm.o/           0           0     0     644     4         `\nELF!"));
  const std::pair<const char*, const char*> cases[] = {{"van.ar", "application/x-karvelo-vehicle"},
                                                       {"van.zip", "application/zip"},
                                                       {"libm.ar", "application/x-archive"}};
  const std::string data = (dir.Path() / "data").string();
  for (const auto& [file, type] : cases) {
    // Both variables point at the test's own directory, which keeps types installed for the system
    // or the user from changing the answer.
    const CliResult result = RunShell("XDG_DATA_HOME=" + data + " XDG_DATA_DIRS=" + data +
                                      " gio info -a standard::content-type " + File(file));
    // The newline is part of the match, so a longer type that merely begins with the expected one
    // does not pass.
    EXPECT_NE(result.Out.find("standard::content-type: " + std::string(type) + "\n"),
              std::string::npos)
        << file << ": " << result.Out << result.Err;
  }
}

// The command a file manager runs, with its placeholders filled in: the
// output name it chooses need not end in .png.
TEST_F(DesktopTest, ThumbnailerCommandWritesAPngOfTheAskedSize) {
  const fs::path entry = kDesktop / "karvelo.thumbnailer";
  EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-karvelo-vehicle;");
  EXPECT_EQ(EntryValue(entry, "TryExec"), "karvelo-cli");
  std::string command = EntryValue(entry, "Exec");
  // Ensures that the replacement below swaps the bare program name, and nothing else, for the path
  // of the built tool.
  ASSERT_EQ(command.rfind("karvelo-cli ", 0), 0u) << command;
  command.replace(0, std::string("karvelo-cli").size(), KARVELO_CLI);
  // In a thumbnailer entry %s is the size in pixels, %i the input path and %o the output path. The
  // size goes in first, so a path inserted later is not searched for %s.
  command = std::regex_replace(command, std::regex("%s"), "96");
  command = std::regex_replace(command, std::regex("%i"), "'" + WriteVan() + "'");
  command = std::regex_replace(command, std::regex("%o"), "'" + File("thumbnail-XXXX") + "'");

  const CliResult result = RunShell(command);
  ASSERT_EQ(result.Status, 0) << command << "\n" << result.Err;
  // The picture is recognised by its signature, so the name without .png does not matter.
  const Picture picture = ReadPicture(File("thumbnail-XXXX"));
  EXPECT_EQ(picture.Format, "png-rgb8");
  EXPECT_EQ(picture.Image.Width, 96u);
  EXPECT_EQ(picture.Image.Height, 96u);
}

TEST_F(DesktopTest, DesktopEntryOpensVehicleArchives) {
  const fs::path entry = kDesktop / "karvelo.desktop";
  EXPECT_EQ(EntryValue(entry, "Exec"), "karvelo %f");
  EXPECT_EQ(EntryValue(entry, "MimeType"), "application/x-karvelo-vehicle;");
  // Comes after the checks that need no outside program, so those count even where the validator
  // is absent.
  if (!HasProgram("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is needed";
  const CliResult result = RunShell("desktop-file-validate " + entry.string());
  EXPECT_EQ(result.Status, 0) << result.Out << result.Err;
  // A message printed along with status 0 fails the test too.
  EXPECT_EQ(result.Out, "");
}

TEST_F(DesktopTest, InstallPutsTheToolAndTheDesktopFilesInPlace) {
  const std::string prefix = File("prefix");
  // Installing does not build anything, so the build directory must already be complete. The
  // prefix lies in the test's directory and leaves the system untouched.
  const CliResult result =
      RunShell("cmake --install '" KARVELO_BINARY_DIR "' --prefix '" + prefix + "'");
  ASSERT_EQ(result.Status, 0) << result.Out << result.Err;
  for (const char* file : {"bin/karvelo-cli", "share/man/man1/karvelo-cli.1",
                           "share/mime/packages/karvelo-vehicle.xml",
                           "share/thumbnailers/karvelo.thumbnailer"})
    EXPECT_TRUE(fs::exists(fs::path(prefix) / file)) << file;
  // Runs the installed copy, as CMake can change a program's library search path on install and
  // the file's presence alone would not show that it starts.
  const CliResult installed =
      RunShell("'" + prefix + "/bin/karvelo-cli' info --json " + WriteVan());
  EXPECT_EQ(installed.Status, 0) << installed.Err;
}

}  // namespace
