# A message file above 90 % of its data area: 115 texts of 511 characters take
# 115 x (2 + 511 + 1) = 59,110 of the 65,535 bytes, 90.1 %. The warning stands
# on the output name, line 3 (0-based 2), characters 7 to 12.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///f.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n@@repeat 115 {n} \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n@@end message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"range":{"start":{"line":2,"character":7},"end":{"line":2,"character":12}},"severity":2,"code":"DATA_AREA_NEARLY_FULL","source":"velkc","message":"'a.msg' uses 90.1% of the 65,535 data-area bytes it can address (59110 bytes)"}]}}
# Hovering the output name shows its --stats line.
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///f.rc"},"position":{"line":2,"character":9}}}
<-- {"id":2,"result":{"contents":{"value":"a.msg: message file, 115 entries, highest number 115, data area 59110 of 65535 bytes (90.1%)"},"range":{"start":{"line":2,"character":7},"end":{"line":2,"character":12}}}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
