# Outline, hover and folding in UTF-16 code units, with text above 127 and
# CR LF line ends. Line 3 is 1 "é😀" 2 "x": the emoji takes two units, so the
# first text ends at unit 7 and the second entry's number stands at unit 8.
--> {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}}
<-- {"id": 1, "result": {"capabilities": {"positionEncoding": "utf-16"}}}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///u.rc", "languageId": "velkrc", "version": 1, "text": "begin\r\nbegin message\r\noutput a.msg\r\n1 \"\u00e9\ud83d\ude00\" 2 \"x\"\r\nend message\r\nend\r\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": []}}
--> {"jsonrpc": "2.0", "id": 2, "method": "textDocument/documentSymbol", "params": {"textDocument": {"uri": "file:///u.rc"}}}
<-- {"id": 2, "result": [{"name": "a.msg", "range": {"start": {"line": 1, "character": 0}, "end": {"line": 4, "character": 11}}, "selectionRange": {"start": {"line": 2, "character": 7}, "end": {"line": 2, "character": 12}}, "children": [{"name": "1", "detail": "\"\\xc3\\xa9\\xf0\\x9f\\x98\\x80\"", "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 7}}, "selectionRange": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 1}}}, {"name": "2", "detail": "\"x\"", "range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 13}}, "selectionRange": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 9}}}]}]}
# The text as stored is its UTF-8 bytes: 2 + 4 of them and the zero byte.
--> {"jsonrpc": "2.0", "id": 3, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///u.rc"}, "position": {"line": 3, "character": 8}}}
<-- {"id": 3, "result": {"contents": {"value": "message 2: \"x\"\nthe text stores 2 bytes (its closing zero byte included); the record takes 4 bytes"}, "range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 9}}}}
--> {"jsonrpc": "2.0", "id": 4, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///u.rc"}, "position": {"line": 3, "character": 0}}}
<-- {"id": 4, "result": {"contents": {"value": "message 1: \"\\xc3\\xa9\\xf0\\x9f\\x98\\x80\"\nthe text stores 7 bytes (its closing zero byte included); the record takes 9 bytes"}}}
--> {"jsonrpc": "2.0", "id": 5, "method": "textDocument/foldingRange", "params": {"textDocument": {"uri": "file:///u.rc"}}}
<-- {"id": 5, "result": [{"startLine": 1, "endLine": 4}]}
--> {"jsonrpc": "2.0", "id": 9, "method": "shutdown"}
<-- {"id": 9, "result": null}
--> {"jsonrpc": "2.0", "method": "exit"}
