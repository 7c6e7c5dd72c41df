// Archives as the writers that modders use make them: every entry reads
// back as it was written, or fails with the reason a person can act on.

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixtures.h"
#include "ShellRun.h"

namespace {

// One test case: a shell command that makes out.zip, and what reading that archive must give.
struct Writer {
  std::string Name;
  // Run in a directory holding the files below; writes out.zip there.
  std::string Command;
  // Empty when every entry reads back; otherwise what each entry's reason
  // says after its name.
  std::string Fault;
  // GoogleTest finds this overload through the type's scope and prints the case by its name in
  // messages.
  friend void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.Name; }
};

struct Original {
  std::string Name;
  std::vector<uint8_t> Bytes;
};

// The bytes come from fixed formulas, so a failure repeats exactly. The geometry runs in cycles of
// seven, raised by one every 500 bytes: byte 3999 is 3999 % 7 + 3999 / 500 = 2 + 7 = 9. The
// picture keeps the low eight bits of a product: byte 1 is 7919 >> 3 = 989, cut to 221.
std::vector<Original> Originals() {
  std::vector<uint8_t> geometry, picture;
  for (int i = 0; i < 4000; ++i) geometry.push_back(static_cast<uint8_t>(i % 7 + (i / 500)));
  for (int i = 0; i < 3000; ++i) picture.push_back(static_cast<uint8_t>((i * 7919) >> 3));
  std::string parameters;
  for (int i = 0; i < 50; ++i) parameters += "dashpos 1 2 " + std::to_string(i) + "\n";
  return {{"geometry/van.pkg", geometry},
          {"texture/body.tga", picture},
          {"tune/van_dash.asnode", BytesOf(parameters)}};
}

// Python's zipfile writing the originals, `options` given to each write.
std::string Python(const std::string& setup, const std::string& write) {
  // The setup text runs after out.zip is opened and before ZipFile starts, so bytes it writes come
  // ahead of the first entry. The write text is the tail of the loop body and must keep its
  // eight-space indent, or Python rejects the script. The archive comment follows the ZIP end
  // record, so a reader has to search for that record instead of expecting it in the last 22
  // bytes.
  const std::string script =
      "import zipfile, os\n"
      "names = ['geometry/van.pkg', 'texture/body.tga', 'tune/van_dash.asnode']\n"
      "out = open('out.zip', 'wb')\n" +
      setup +
      "with zipfile.ZipFile(out, 'w') as z:\n"
      "    z.comment = b'archive comment'\n"
      "    for name in names:\n"
      "        data = open(name, 'rb').read()\n" +
      write;
  // The script holds quotes and newlines of its own; quoting makes it one argument to python3.
  return "python3 -c " + ShellQuoted(script);
}

// The method is the name of a zipfile constant, so "ZIP_LZMA" becomes
// compress_type=zipfile.ZIP_LZMA.
std::string PythonMethod(const std::string& method) {
  return Python("", "        z.writestr(name, data, compress_type=zipfile." + method + ")\n");
}

// Goes unquoted into the commands, so the shell splits it into three arguments. These must be the
// top directories of the names in Originals.
const std::string kFiles = "geometry texture tune";
// Begins with a space because it is appended directly to the entry's name.
const std::string kEncrypted = " is encrypted, which is not supported";

class WriterTest : public ::testing::TestWithParam<Writer> {};

TEST_P(WriterTest, EveryEntryReadsBackOrSaysWhyNot) {
  const Writer& writer = GetParam();
  TempDir dir;
  const std::vector<Original> originals = Originals();
  for (const Original& file : originals) {
    // Takes the part before the first slash, "geometry" for "geometry/van.pkg"; a deeper name
    // would lack its inner directories.
    std::filesystem::create_directories(dir.Path() / file.Name.substr(0, file.Name.find('/')));
    WriteBytesFile(dir.File(file.Name), file.Bytes);
  }
  // The parentheses make the redirection cover a whole && chain, while a command's own "> out.zip"
  // inside still holds. Stderr is left alone for the message below.
  const ShellResult made = RunShell("cd " + ShellQuoted(dir.Path().string()) + " && (" +
                                    writer.Command + ") >/dev/null");
  // A writer that is not installed fails the test here; it is not skipped.
  ASSERT_EQ(made.Status, 0) << made.Err;

  TMyZIP archive;
  archive.Open(dir.File("out.zip"));
  std::vector<std::string> names = NamesOf(archive);
  // Recursive writers may also store the folders themselves, as names ending in a slash; these are
  // not counted against the originals.
  std::erase_if(names, [](const std::string& name) { return name.ends_with('/'); });
  ASSERT_EQ(names.size(), originals.size());
  for (const Original& file : originals) {
    // Looks up the plain original name, so the cases that store backslashes or a leading "./" or
    // "/" pass only if the reader resolves them to it.
    const StreamPtr read = ExtractFirstNamed(BuildSubArchive(archive, {file.Name}), file.Name);
    if (writer.Fault.empty()) {
      // Stops the test on a null stream, which the next line would dereference.
      ASSERT_TRUE(read) << file.Name << ": " << archive.FaultOf(file.Name);
      EXPECT_EQ(read->Bytes(), file.Bytes) << file.Name;
    } else {
      EXPECT_FALSE(read) << file.Name;
      // Name and fault are joined with nothing between, as in "geometry/van.pkg: compression
      // method 14 (LZMA) is not supported".
      EXPECT_EQ(archive.FaultOf(file.Name), file.Name + writer.Fault);
    }
  }
}

// The stub cases differ in where offsets count from. After 5000 stub bytes, zip -A rewrites them
// to count from the file's start; without it they stay 5000 too small. Python counts from the
// file's start by itself, so its first entry lies at 1700, after 100 copies of a 17-byte stub. The
// four backslashes reach Python as an escaped pair, which stores one. In the last case geometry
// gets "./" and the others "/". Case names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Debian, WriterTest,
    ::testing::Values(
        Writer{"InfoZip", "zip -q -r out.zip " + kFiles, ""},
        Writer{"InfoZipZip64", "zip -q -r -fz out.zip " + kFiles, ""},
        Writer{"InfoZipDescriptors", "zip -q -r -fd out.zip " + kFiles, ""},
        Writer{"InfoZipStubAdjusted",
               "zip -q -r in.zip " + kFiles + " && head -c 5000 /dev/urandom > out.zip && "
               "cat in.zip >> out.zip && zip -q -A out.zip",
               ""},
        Writer{"StubNotAdjusted",
               "zip -q -r in.zip " + kFiles + " && head -c 5000 /dev/urandom > out.zip && "
               "cat in.zip >> out.zip",
               ""},
        Writer{"StubBeforeZip64", "zip -q -r -fz in.zip " + kFiles + " && printf MZstub > out.zip && "
               "cat in.zip >> out.zip",
               ""},
        Writer{"Bsdtar", "bsdtar -a -cf out.zip " + kFiles, ""},
        Writer{"BsdtarStored", "bsdtar --format zip --options zip:compression=store -cf out.zip " +
               kFiles, ""},
        Writer{"SevenZip", "7z a -tzip -bso0 -bsp0 out.zip " + kFiles, ""},
        Writer{"SevenZipBzip2", "7z a -tzip -mm=BZip2 -bso0 -bsp0 out.zip " + kFiles, ""},
        Writer{"InfoZipPassword", "zip -q -r -P secret out.zip " + kFiles, kEncrypted},
        Writer{"SevenZipPassword", "7z a -tzip -psecret -bso0 -bsp0 out.zip " + kFiles,
               kEncrypted},
        Writer{"SevenZipAes", "7z a -tzip -psecret -mem=AES256 -bso0 -bsp0 out.zip " + kFiles,
               kEncrypted},
        Writer{"BsdtarPassword",
               "bsdtar --format zip --options zip:encryption=zipcrypt --passphrase secret -cf "
               "out.zip " + kFiles,
               kEncrypted},
        Writer{"SevenZipDeflate64", "7z a -tzip -mm=Deflate64 -bso0 -bsp0 out.zip " + kFiles,
               ": compression method 9 (Deflate64) is not supported"},
        Writer{"PythonLzma", PythonMethod("ZIP_LZMA"),
               ": compression method 14 (LZMA) is not supported"},
        Writer{"PythonStored", PythonMethod("ZIP_STORED"), ""},
        Writer{"PythonDeflated", PythonMethod("ZIP_DEFLATED"), ""},
        Writer{"PythonBzip2", PythonMethod("ZIP_BZIP2"), ""},
        Writer{"PythonForcedZip64",
               Python("", "        with z.open(name, 'w', force_zip64=True) as entry: "
                          "entry.write(data)\n"),
               ""},
        Writer{"PythonEntryComments",
               Python("", "        info = zipfile.ZipInfo(name)\n"
                          "        info.comment = b'entry comment'\n"
                          "        z.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED)\n"),
               ""},
        Writer{"PythonAfterStub", Python("out.write(b'#!/bin/sh\\nexit 0\\n' * 100)\n",
                                         "        z.writestr(name, data)\n"),
               ""},
        Writer{"PythonWindowsNames",
               Python("", "        z.writestr(name.replace('/', '\\\\'), data)\n"), ""},
        Writer{"PythonDotAndRootNames",
               Python("", "        z.writestr(('./' if 'g' in name[0] else '/') + name, data)\n"),
               ""}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
