#pragma once
// Archives rewritten by Python's zipfile, in the compression methods it
// offers: "ZIP_STORED", "ZIP_DEFLATED", "ZIP_BZIP2", "ZIP_LZMA".

#include <map>
#include <string>

#include "ShellRun.h"

// Copies every entry of the archive `from` into a new archive `to`, in
// `method` unless `methodByName` names another for the entry. True when
// Python wrote it.
inline bool RepackWithZipfile(const std::string& from, const std::string& to,
                              const std::string& method,
                              const std::map<std::string, std::string>& methodByName = {}) {
  const std::string script =
      "import sys, zipfile\n"
      "methods = dict(arg.split('=') for arg in sys.argv[4:])\n"
      "with zipfile.ZipFile(sys.argv[1]) as old, zipfile.ZipFile(sys.argv[2], 'w') as new:\n"
      "    for name in old.namelist():\n"
      "        method = getattr(zipfile, methods.get(name, sys.argv[3]))\n"
      "        new.writestr(name, old.read(name), compress_type=method)\n";
  std::string command = "python3 -c " + ShellQuoted(script) + " " + ShellQuoted(from) + " " +
                        ShellQuoted(to) + " " + ShellQuoted(method);
  for (const auto& [name, entryMethod] : methodByName)
    command += " " + ShellQuoted(name + "=" + entryMethod);
  return RunShell(command).Status == 0;
}
