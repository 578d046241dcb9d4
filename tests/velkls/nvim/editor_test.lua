-- A real editor with velkls attached: headless Neovim opens a broken script,
-- waits for the diagnostics and checks their places, asks for the outline,
-- applies the quick fix and checks that the buffer then compiles with velkc,
-- then formats the buffer through the server.
-- Run as: VELKLS=... VELKC=... SCRIPT=... nvim --headless --clean -u NONE -c "luafile editor_test.lua"
local velkls, velkc, script = os.getenv("VELKLS"), os.getenv("VELKC"), os.getenv("SCRIPT")
local failures = 0

local function fail(what)
  io.stderr:write("FAIL: " .. what .. "\n")
  failures = failures + 1
end

local function finish()
  io.stderr:write(failures == 0 and "editor test passed\n" or "editor test failed\n")
  vim.cmd(failures == 0 and "qall!" or "cquit!")
end

local ok, err = pcall(function()
  vim.cmd("edit " .. vim.fn.fnameescape(script))
  local buf = vim.api.nvim_get_current_buf()
  local client_id
  if os.getenv("USE_FTPLUGIN") == "1" then
    -- The project's filetype plugin knows the script by its content and starts velkls.
    if vim.bo[buf].filetype ~= "velkrc" then fail("the script is not taken as velkrc") end
    vim.wait(5000, function() return next(vim.lsp.buf_get_clients(buf)) ~= nil end, 20)
    local attached = vim.lsp.buf_get_clients(buf)
    for id, _ in pairs(attached) do client_id = id end
  else
    client_id = vim.lsp.start_client({
      name = "velkls",
      cmd = { velkls },
      root_dir = vim.fn.fnamemodify(script, ":h"),
    })
    if client_id then vim.lsp.buf_attach_client(buf, client_id) end
  end
  if not client_id then
    fail("velkls did not start")
    return
  end

  -- The script's fault: number 1 used twice, the second time on line 5
  -- (0-based 4) in the first column; the section reads on behind it.
  local got = vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
  if not got then
    fail("no diagnostics arrived")
    return
  end
  local expected = {
    { 4, 0, 4, 1, vim.diagnostic.severity.ERROR },
  }
  local diags = vim.diagnostic.get(buf)
  table.sort(diags, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
  if #diags ~= #expected then fail("expected 1 diagnostic, got " .. #diags) end
  for i, e in ipairs(expected) do
    local d = diags[i]
    if d and (d.lnum ~= e[1] or d.col ~= e[2] or d.end_lnum ~= e[3] or d.end_col ~= e[4] or d.severity ~= e[5]) then
      fail(string.format("diagnostic %d at %d:%d-%d:%d, not %d:%d-%d:%d", i, d.lnum, d.col, d.end_lnum,
        d.end_col, e[1], e[2], e[3], e[4]))
    end
    if d and d.source ~= "velkc" then fail("source is " .. tostring(d.source)) end
  end

  local client = vim.lsp.get_client_by_id(client_id)
  -- The outline: one section named by its output, holding every entry, the
  -- repeated one too.
  local function outline_names()
    local reply = client.request_sync("textDocument/documentSymbol",
      { textDocument = vim.lsp.util.make_text_document_params(buf) }, 5000, buf)
    if not reply or reply.err or not reply.result then return nil end
    local names = {}
    for _, section in ipairs(reply.result) do
      local entries = {}
      for _, child in ipairs(section.children or {}) do table.insert(entries, child.name) end
      table.insert(names, section.name .. ":" .. table.concat(entries, ","))
    end
    return table.concat(names, ";")
  end
  local before = outline_names()
  if before ~= "demo.msg:1,1,3" then fail("outline before the fix is " .. tostring(before)) end

  local actions = client.request_sync("textDocument/codeAction", {
    textDocument = vim.lsp.util.make_text_document_params(buf),
    range = { start = { line = 4, character = 0 }, ["end"] = { line = 4, character = 1 } },
    context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buf, 4) },
  }, 5000, buf)
  if not actions or actions.err or not actions.result or #actions.result == 0 then
    fail("no quick fix offered")
    return
  end
  vim.lsp.util.apply_workspace_edit(actions.result[1].edit, client.offset_encoding)
  -- The highest number is 3, so the repeated 1 becomes 4.
  local line = vim.api.nvim_buf_get_lines(buf, 4, 5, false)[1]
  if line ~= '4 "World"' then fail("line 5 after the fix is '" .. tostring(line) .. "'") end
  vim.cmd("write")
  local out = vim.fn.system({ velkc, "--check", script })
  if vim.v.shell_error ~= 0 then fail("the fixed script does not compile: " .. out) end
  -- The server sees the change too: its diagnostics clear.
  local cleared = vim.wait(10000, function() return #vim.diagnostic.get(buf) == 0 end, 20)
  if not cleared then fail("the diagnostics did not clear after the fix") end
  local after = outline_names()
  if after ~= "demo.msg:1,4,3" then fail("outline after the fix is " .. tostring(after)) end

  -- Formatting through the server lays the buffer out as velkfmt does; the
  -- cursor stays on its entry, whose line keeps its number.
  vim.api.nvim_win_set_cursor(0, { 6, 0 })
  if vim.lsp.buf.format then
    vim.lsp.buf.format({ bufnr = buf, async = false, timeout_ms = 5000 })
  else
    vim.lsp.buf.formatting_sync(nil, 5000) -- Neovim before 0.8
  end
  local want = { "begin", "begin message", "  output demo.msg", '  1 "Hello"', '  4 "World"',
    '  3 "Again"', "end message", "end" }
  local lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
  if table.concat(lines, "\n") ~= table.concat(want, "\n") then
    fail("the formatted buffer is:\n" .. table.concat(lines, "\n"))
  end
  if vim.api.nvim_win_get_cursor(0)[1] ~= 6 then fail("the cursor left line 6") end
  client.stop()
end)
if not ok then fail("error: " .. tostring(err)) end
finish()
