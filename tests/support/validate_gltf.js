// Validates one glTF or GLB file with the Khronos validator installed in
// TOOLS_DIRECTORY. Prints the report's errors and warnings, one a line;
// exits 1 when it has errors or warnings, 2 when the file could not be validated at all.
//   node validate_gltf.js TOOLS_DIRECTORY FILE
'use strict';
const fs = require('fs');
const path = require('path');

const [toolsDirectory, file] = process.argv.slice(2);
const validator = require(path.join(path.resolve(toolsDirectory), 'node_modules', 'gltf-validator'));

const severities = ['error', 'warning'];
const readBeside = (uri) =>
  fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri)))
    .then((bytes) => new Uint8Array(bytes));

validator
  .validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 0,
    externalResourceFunction: readBeside,
  })
  .then((report) => {
    for (const issue of report.issues.messages) {
      if (issue.severity < severities.length)
        console.log(`${severities[issue.severity]} ${issue.code} ${issue.pointer || ''}: ${issue.message}`);
    }
    process.exit(report.issues.numErrors + report.issues.numWarnings > 0 ? 1 : 0);
  })
  .catch((failure) => {
    console.log(`not validated: ${failure}`);
    process.exit(2);
  });
