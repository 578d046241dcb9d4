# A client that offers UTF-8 under the older name offsetEncoding gets it, and
# the answer under that name too.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"offsetEncoding":["utf-8","utf-16"]}}}
<-- {"id":1,"result":{"capabilities":{"positionEncoding":"utf-8"},"offsetEncoding":"utf-8"}}
--> {"jsonrpc":"2.0","id":2,"method":"shutdown"}
<-- {"id":2,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
