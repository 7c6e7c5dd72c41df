#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, then scripts/compare-windows.sh.
# Needs a display for WGL and runs whole under one: Wine's server and its
# desktop process stay bound to the display they started on, and a program
# started after that display has gone waits for it for ever.
#   xvfb-run -a test-windows.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$1
windows=$2

# Wine's own prefix in the build tree, made before the tests start so that
# they do not race to make it; its server ends with this script.
export WINEDEBUG=-all WINEPREFIX=$(realpath "$windows")/wine
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1

# Left out: the tests that drive Linux's own tools through the POSIX shell,
# which Windows lacks, and whose results Wine could not hand back: the zip
# tool and Python's zipfile (archives with encrypted, bzip2, LZMA or odd
# entries, and the listing of a packed archive's entries), assimp and the
# Khronos validator (independent readers of the export), gltf-transform
# (whose files the pack reads back), and shell tools
# cutting a file while the tool reads it.
linux_tools=(
  'archive_tests\.InflateEntry\.(StoredDeflatedAndBzip2EntriesComeOutWhole|APrefixIsInflatedAlone)'
  'archive_tests\.Entries/Damage\.GivesNothingButItsFault/Bzip2'
  'archive_tests\.Debian/WriterTest\.'
  'archive_tests\.Variants/ZipToolArchives\.'
  'load_tests\.LoadSequence\.EntriesThatCannotBeReadAreNamedWithTheirReasons'
  'load_tests\.Zipfile/CompressionMethod\.'
  'export_tests\.ModelExport\.(ModelsExportedTogetherShareTheWhiteMaterialAndTheSampler|NodesCarryThePlacementTheViewDrawsWith|ObjectsSitAtThePivotTheLoadMovedThemTo|TheBackgroundIsARootOfItsOwnWhereTheViewDrawsIt|Windows1252NamesComeOutAsUtf8|WeldsEqualCornersAndGivesNormalsWhereThereAreNone|EveryPaintjobIsAVariant|AlphaModeFollowsThePictureAndTheColour|LeavesOutFacesOutsideTheirMeshAndReportsTheFirstOnce|MaterialsTakeTheDrawingColourAndTheViewsPicture|IndicesWidenWhereSixteenBitsDoNotReach|GltfKeepsItsBufferAndPicturesBesideIt)$'
  'export_tests\.States/DemoExport\.'
  'export_tests\.ExportSafety\.(ANameTooLongForTheFileSystemIsCutAndStaysUnique|FacesAtPositionsThatAreNoNumbersStayOut|OtherValuesThatAreNoNumbersAreLeftOutOrRefused)$'
  'cli_unit_tests\.ExportTest\.(Windows1252NamesAreTheSameTextInTheFileAndInInfo|ABackgroundIsARootOfItsOwn)$'
  'cli_unit_tests\.Cases/ExportTest\.IsValidAndHoldsWhatInfoReports/'
  'cli_unit_tests\.Cases/BadFileTest\.FailsWithTheReason/lzma'
  'cli_tests\.Cases/BadInputTest\.ReportsAndExitsOne/[a-z]+_lzma_ar'
  'cli_tests\.PackTest\.(OntoItsBaseOnlyTheEditedEntriesChange|AnotherProgramsGltfOfTheExportPacks)$'
  'cli_tests\.Models/PackOntoBaseTest\.'
  'cli_tests\.Programs/PackAfterAnotherProgramTest\.'
  'cli_tests\.Optimisers/PackAfterGltfTransformTest\.'
  'cli_tests\.InfoTest\.EntriesThatCouldNotBeReadAreWarnedOfAndListed'
  'cli_tests\.ExportTest\.WritesAValidFileOfTheDemoVan'
  'cli_tests\.TruncationRace\.'
  'regression_budget_tests\.ArchiveBudget\.AnEntryClaimingMoreThanItHoldsCostsWhatItHolds'
)
exclude=$(IFS='|'; echo "${linux_tools[*]}")
ctest --test-dir "$windows" --output-on-failure -j"${JOBS:-$(nproc)}" -E "$exclude"

# The same results on both systems, for the demo van and the benchmark sphere.
./scripts/compare-windows.sh "$linux" "$windows"
