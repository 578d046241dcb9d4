# Quick fixes for misspelled keywords of the menu and color sections: a
# menu item, a line input's prompt, a color's type and a statement's keyword.
--> {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}}}
<-- {"id": 1, "result": "<any>"}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///m1.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin menu\noutput a.mnu\nmainmenu \"F\" 1 begin\nmenuitme \"O\" 1\nend\nend menu\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": "<any>"}}
--> {"jsonrpc": "2.0", "id": 11, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///m1.rc"}, "range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 8}}, "context": {"diagnostics": []}}}
<-- {"id": 11, "result": [{"kind": "quickfix", "diagnostics": [{"code": "MISSPELLED_KEYWORD", "range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 8}}}], "edit": {"changes": {"file:///m1.rc": [{"range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 8}}, "newText": "menuitem"}]}}}]}
--> {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///m1.rc", "version": 2}, "contentChanges": [{"range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 8}}, "text": "menuitem"}]}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"version": 2, "diagnostics": []}}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///m2.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin menu\noutput a.mnu\nmainmenu \"F\" 1 begin\nend\nlinein 2 promt \"N\" 1 2 default \"\" format \"\"\nend menu\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": "<any>"}}
--> {"jsonrpc": "2.0", "id": 12, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///m2.rc"}, "range": {"start": {"line": 5, "character": 9}, "end": {"line": 5, "character": 14}}, "context": {"diagnostics": []}}}
<-- {"id": 12, "result": [{"kind": "quickfix", "diagnostics": [{"code": "MISSPELLED_KEYWORD", "range": {"start": {"line": 5, "character": 9}, "end": {"line": 5, "character": 14}}}], "edit": {"changes": {"file:///m2.rc": [{"range": {"start": {"line": 5, "character": 9}, "end": {"line": 5, "character": 14}}, "newText": "prompt"}]}}}]}
--> {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///m2.rc", "version": 2}, "contentChanges": [{"range": {"start": {"line": 5, "character": 9}, "end": {"line": 5, "character": 14}}, "text": "prompt"}]}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"version": 2, "diagnostics": []}}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///c1.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin color\noutput a.col\ncolor 1 rbg 1 2 3\nend color\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": "<any>"}}
--> {"jsonrpc": "2.0", "id": 13, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///c1.rc"}, "range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 11}}, "context": {"diagnostics": []}}}
<-- {"id": 13, "result": [{"kind": "quickfix", "diagnostics": [{"code": "MISSPELLED_KEYWORD", "range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 11}}}], "edit": {"changes": {"file:///c1.rc": [{"range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 11}}, "newText": "rgb"}]}}}]}
--> {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///c1.rc", "version": 2}, "contentChanges": [{"range": {"start": {"line": 3, "character": 8}, "end": {"line": 3, "character": 11}}, "text": "rgb"}]}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"version": 2, "diagnostics": []}}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///c2.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin color\noutput a.col\nvelkcl 1 2\nend color\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": "<any>"}}
--> {"jsonrpc": "2.0", "id": 14, "method": "textDocument/codeAction", "params": {"textDocument": {"uri": "file:///c2.rc"}, "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 6}}, "context": {"diagnostics": []}}}
<-- {"id": 14, "result": [{"kind": "quickfix", "diagnostics": [{"code": "MISSPELLED_KEYWORD", "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 6}}}], "edit": {"changes": {"file:///c2.rc": [{"range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 6}}, "newText": "velkcol"}]}}}]}
--> {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///c2.rc", "version": 2}, "contentChanges": [{"range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 6}}, "text": "velkcol"}]}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"version": 2, "diagnostics": []}}
--> {"jsonrpc": "2.0", "id": 9, "method": "shutdown"}
<-- {"id": 9, "result": null}
--> {"jsonrpc": "2.0", "method": "exit"}
