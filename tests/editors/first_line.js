// The extension manifest claims a file for the language by its first line
// alone: a script whose first line opens the frame with begin, in any
// letter case and after comments, and nothing else, so that a Windows
// resource script or a C file stays what it is.
// Usage: node first_line.js path/to/package.json
'use strict';
const fs = require('fs');

const manifest = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const languages = manifest.contributes.languages.filter((l) => l.id === 'velkrc');
const firstLine = new RegExp(languages[0].firstLine);

const cases = [
  ['begin', true],
  ['BEGIN', true],
  ['  Begin message', true],
  ['begin\t/* the frame */', true],
  ['/* demo */ begin', true],
  ['/* a */ /* b */BEGIN', true],
  ['/* a header comment on a line of its own */', false],
  ['beginning', false],
  ['begin_x', false],
  ['#include "resource.h"', false],
  ['// begin', false],
  ['IDR_MAINMENU MENU', false],
  ['x begin', false],
];
let failures = 0;
for (const [line, want] of cases) {
  if (firstLine.test(line) !== want) {
    console.log(`${JSON.stringify(line)}: ${want ? 'not claimed' : 'claimed'}, should be ${want ? 'claimed' : 'left alone'}`);
    failures++;
  }
}
console.log(`${cases.length} first lines, ${failures} failures`);
process.exit(failures ? 1 : 0);
