# A section without the script's own begin and end: the section's begin opens
# the script, and from message on every symbol is out of step, each report on
# the symbol it is about, until the end of input after the last line.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///n.rc","languageId":"velkrc","version":1,"text":"begin message\noutput a.msg\n1 \"x\"\nend message\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"EXPECTED_SYMBOL","severity":1,"range":{"start":{"line":0,"character":6},"end":{"line":0,"character":13}}},{"code":"UNKNOWN_SECTION","severity":1,"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":6}}},{"code":"EXPECTED_SYMBOL","range":{"start":{"line":1,"character":7},"end":{"line":1,"character":12}}},{"code":"UNKNOWN_SECTION","range":{"start":{"line":2,"character":0},"end":{"line":2,"character":1}}},{"code":"EXPECTED_SYMBOL","range":{"start":{"line":2,"character":2},"end":{"line":2,"character":5}}},{"code":"UNKNOWN_SECTION","range":{"start":{"line":3,"character":0},"end":{"line":3,"character":3}}},{"code":"EXPECTED_SYMBOL","range":{"start":{"line":3,"character":4},"end":{"line":3,"character":11}}},{"code":"UNEXPECTED_END","range":{"start":{"line":4,"character":0},"end":{"line":4,"character":0}}}]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
