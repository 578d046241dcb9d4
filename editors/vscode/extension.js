// Starts velkls, the velkrc language server, for velkrc documents.
'use strict';
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

exports.activate = function () {
  const command = vscode.workspace.getConfiguration('velkrc').get('server.path', 'velkls');
  client = new LanguageClient('velkls', 'velkls', { command },
    { documentSelector: [{ language: 'velkrc' }] });
  return client.start();
};

exports.deactivate = function () {
  return client ? client.stop() : undefined;
};
