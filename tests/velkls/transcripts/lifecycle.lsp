# initialize offering UTF-8, initialized, shutdown, exit: status 0. The
# capabilities name exactly what the server does, nothing more.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{"general":{"positionEncodings":["utf-16","utf-8"]}}}}
<-- {"jsonrpc":"2.0","id":1,"result":{"capabilities":{"positionEncoding":"utf-8","textDocumentSync":{"openClose":true,"change":2},"documentSymbolProvider":true,"hoverProvider":true,"completionProvider":{},"codeActionProvider":{"codeActionKinds":["quickfix"]},"foldingRangeProvider":true,"definitionProvider":"<absent>","referencesProvider":"<absent>","renameProvider":"<absent>","documentFormattingProvider":true,"documentRangeFormattingProvider":true,"semanticTokensProvider":"<absent>","workspaceSymbolProvider":"<absent>","signatureHelpProvider":"<absent>"},"serverInfo":{"name":"velkls"}}}
--> {"jsonrpc":"2.0","method":"initialized","params":{}}
--> {"jsonrpc":"2.0","id":2,"method":"shutdown"}
<-- {"jsonrpc":"2.0","id":2,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
# Nothing after exit is read.
--> {"jsonrpc":"2.0","id":3,"method":"shutdown"}
status 0
