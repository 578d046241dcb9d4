// Writes one vscode-tmgrammar-test file per fixture named in highlight.txt:
// the fixture's lines, each followed by one assertion line for every row of
// that line, so that the TextMate grammar is checked at the same places as
// the Vim syntax. Usage: node make_tmgrammar_tests.js FIXTURE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [fixtureDir, outDir] = process.argv.slice(2);

// Each kind: the scopes a token there must have, and those it must not.
const leaf = ['keyword.control.velkrc', 'constant.numeric.velkrc', 'string.unquoted.velkrc',
  'variable.other.output.velkrc', 'comment.block.velkrc', 'comment.block.ignored.velkrc',
  'constant.character.escape.velkrc', 'invalid.illegal.velkrc'];
const kinds = {
  keyword: ['keyword.control.velkrc'],
  number: ['constant.numeric.velkrc'],
  string: ['string.quoted.double.velkrc'],
  escape: ['string.quoted.double.velkrc', 'constant.character.escape.velkrc'],
  bareword: ['string.unquoted.velkrc'],
  output: ['variable.other.output.velkrc'],
  comment: ['comment.block.velkrc'],
  ignored: ['comment.block.ignored.velkrc'],
  unknown: ['invalid.illegal.velkrc'],
  lost: ['invalid.illegal.lost.velkrc'],
};
// A comment may stand inside a keyword, a number or a string; everything
// else excludes the other leaf scopes.
const allowed = {
  comment: ['keyword.control.velkrc', 'constant.numeric.velkrc', 'string.unquoted.velkrc',
    'variable.other.output.velkrc'],
  ignored: [],
};

const rows = {};
for (const line of fs.readFileSync(path.join(fixtureDir, 'highlight.txt'), 'utf8').split('\n')) {
  const fields = line.trim().split(/\s+/);
  if (fields[0] === '' || fields[0].startsWith('#')) continue;
  const [file, lnum, col, len, kind, tool] = fields;
  if (tool !== undefined && tool !== 'tm') continue;
  if (!(kind in kinds)) throw new Error(`unknown kind ${kind}: ${line}`);
  (rows[file] = rows[file] || []).push({ lnum: +lnum, col: +col, len: +len, kind });
}

fs.mkdirSync(outDir, { recursive: true });
for (const [file, list] of Object.entries(rows)) {
  const out = [`# SYNTAX TEST "source.velkrc" "${file}"`];
  const source = fs.readFileSync(path.join(fixtureDir, file), 'latin1').split('\n');
  source.forEach((text, i) => {
    out.push(text);
    for (const row of list.filter((r) => r.lnum === i + 1)) {
      const want = kinds[row.kind];
      const keep = new Set([...want, ...(allowed[row.kind] || [])]);
      const not = leaf.filter((s) => !keep.has(s));
      out.push(`#<${'~'.repeat(row.col - 1)}${'-'.repeat(row.len)} ${want.join(' ')}` +
        (not.length ? ` - ${not.join(' ')}` : ''));
    }
  });
  fs.writeFileSync(path.join(outDir, file), out.join('\n'), 'latin1');
}
