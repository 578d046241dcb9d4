# A section without the script's own begin and end: the section's begin opens
# the script, so its keyword stands where a begin belongs and is taken for
# the section's head; the section compiles, and the input ends where the end belongs.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///n.rc","languageId":"velkrc","version":1,"text":"begin message\noutput a.msg\n1 \"x\"\nend message\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"EXPECTED_SYMBOL","severity":1,"range":{"start":{"line":0,"character":6},"end":{"line":0,"character":13}}},{"code":"UNEXPECTED_END","severity":1,"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":0}}}]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
