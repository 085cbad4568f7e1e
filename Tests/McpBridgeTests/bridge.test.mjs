// The bridge through the MCP SDK's own client, as an MCP host starts it: a copy of tessary-mcp in
// a folder of its own, a private HOME, a stripped environment, and a python3 stand-in for the
// application as the `tessary` beside it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { connectBridge } from './app-support.mjs';

const bridge = process.env.TESSARY_MCP;
assert.ok(bridge && fs.existsSync(bridge), 'TESSARY_MCP names the bridge');

// The interpreter itself, not a shim that needs the environment the stand-in won't have.
const python = execFileSync('python3', ['-c', 'import sys; print(sys.executable)'], {
  encoding: 'utf8',
}).trim();

// Serves the agent socket in $HOME, answering list_tables with nested objects whose keys are
// out of order and every other tool with an error; notes how it was started; ends when idle.
const standIn = `#!${python}
import json, os, socket, sys
home = os.environ["HOME"]
folder = os.path.join(home, ".local", "share", "Tessary")
os.makedirs(folder, mode=0o700, exist_ok=True)
where = os.path.join(folder, "agent.sock")
fds = sorted(int(fd) for fd in os.listdir("/proc/self/fd"))
with open(os.path.join(home, "stand-in.json"), "w") as note:
    json.dump({"pid": os.getpid(), "sid": os.getsid(0),
               "fds": fds, "stdin": os.readlink("/proc/self/fd/0"),
               "display": os.environ.get("DISPLAY")}, note)
try:
    os.unlink(where)
except FileNotFoundError:
    pass
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(where)
server.listen(16)
server.settimeout(60)
while True:
    try:
        connection, _ = server.accept()
    except socket.timeout:
        break
    with connection:
        data = b""
        while b"\\n" not in data:
            chunk = connection.recv(65536)
            if not chunk:
                break
            data += chunk
        request = json.loads(data.split(b"\\n")[0])
        with open(os.path.join(home, "requests.jsonl"), "a") as log:
            log.write(json.dumps(request) + "\\n")
        if request["tool"] == "list_tables":
            answer = {"ok": True, "result": {"tables": [{"rows": 3, "path": "/data/orders.csv",
                      "name": "orders", "columns": [{"type": "BIGINT", "name": "id"}]}],
                      "b": {"z": True, "a": None}}}
        else:
            answer = {"ok": False, "error": "No tool is named " + request["tool"] + "."}
        connection.sendall(json.dumps(answer).encode() + b"\\n")
os.unlink(where)
`;

// A service manager that isn't there: notes how it was asked and fails.
const failingServiceManager = `#!/bin/sh
printf '%s\\n' "$XDG_RUNTIME_DIR" "$@" > "$HOME/systemd-run.txt"
exit 1
`;

function place({ withStandIn }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'mcp-bridge-'));
  const home = path.join(root, 'home');
  const bin = path.join(root, 'bin');
  const tools = path.join(root, 'tools');
  for (const folder of [home, bin, tools]) fs.mkdirSync(folder);
  const program = path.join(bin, 'tessary-mcp');
  fs.copyFileSync(bridge, program);
  fs.chmodSync(program, 0o755);
  if (withStandIn) fs.writeFileSync(path.join(bin, 'tessary'), standIn, { mode: 0o755 });
  fs.writeFileSync(path.join(tools, 'systemd-run'), failingServiceManager, { mode: 0o755 });
  return { root, home, bin, tools, program };
}

async function connect(where, extraEnv = {}) {
  // No display unless a test gives one.
  const client = await connectBridge(where.program,
                                     { HOME: where.home, PATH: where.tools, ...extraEnv },
                                     'bridge-tests');
  return { client, stderr: client.stderr };
}

function cleanUp(where) {
  try {
    const { pid } = JSON.parse(fs.readFileSync(path.join(where.home, 'stand-in.json'), 'utf8'));
    process.kill(pid, 'SIGTERM');
  } catch {}
  fs.rmSync(where.root, { recursive: true, force: true });
}

describe('tessary-mcp', { concurrency: true }, () => {
  test('lists its eight tools in order, with their schemas and hints', async () => {
    const where = place({ withStandIn: false });
    const { client, stderr } = await connect(where);
    try {
      assert.deepEqual(client.getServerVersion(), {
        name: 'tessary',
        title: 'Tessary',
        version: '0.2.0',
      });
      assert.match(client.getInstructions(), /on this computer/);
      const { tools } = await client.listTools();
      assert.deepEqual(
        tools.map((tool) => tool.name),
        ['list_tables', 'open_file', 'summarize', 'query', 'show', 'edit_cells', 'delete_rows',
         'add_rows'],
      );
      assert.deepEqual(
        tools.map((tool) => tool.inputSchema.required ?? null),
        [null, ['path'], null, ['sql'], ['sql'], ['column', 'reason'], ['where', 'reason'],
         ['rows', 'reason']],
      );
      const reading = { readOnlyHint: true };
      const changing = { readOnlyHint: false, destructiveHint: true };
      assert.deepEqual(
        tools.map((tool) => tool.annotations),
        [reading, reading, reading, reading, reading, changing, changing,
         { readOnlyHint: false, destructiveHint: false }],
      );
      for (const tool of tools) {
        assert.equal(tool.inputSchema.type, 'object');
        assert.equal(tool.inputSchema.additionalProperties, false);
        assert.ok(tool.description.length > 0);
      }
      const schema = (name) => tools.find((tool) => tool.name === name).inputSchema.properties;
      assert.deepEqual(schema('list_tables'), {});
      assert.deepEqual(schema('edit_cells').value.type, ['string', 'null']);
      assert.deepEqual(schema('add_rows').rows.items, { type: 'object' });
      assert.equal(stderr(), '');
    } finally {
      await client.close();
      cleanUp(where);
    }
  });

  test('starts the application beside it on demand, detached', async () => {
    const where = place({ withStandIn: true });
    const { client, stderr } = await connect(where, { DISPLAY: ':97' });
    try {
      const first = await client.callTool({ name: 'list_tables', arguments: {} });
      assert.equal(first.isError, false);
      // Keys sorted at every depth, slashes written plainly.
      assert.deepEqual(first.content, [{
        type: 'text',
        text: '{"b":{"a":null,"z":true},"tables":[{"columns":[{"name":"id","type":"BIGINT"}],' +
          '"name":"orders","path":"/data/orders.csv","rows":3}]}',
      }]);
      const started = JSON.parse(fs.readFileSync(path.join(where.home, 'stand-in.json'), 'utf8'));
      // A session of its own (whose leader has gone), no terminal, nothing inherited open.
      const stat = fs.readFileSync('/proc/self/stat', 'utf8');
      const [, ourSession] = stat.match(/\) \S+ \d+ \d+ (\d+)/);
      assert.notEqual(started.sid, Number(ourSession));
      assert.notEqual(started.sid, started.pid);
      assert.equal(started.stdin, '/dev/null');
      // The display the client gave the bridge (a connect text's env) reaches the application.
      assert.equal(started.display, ':97');
      assert.deepEqual(started.fds.filter((fd) => fd > 2).length, 1, 'only its own listing open');

      // Now running: answered without another start.
      const second = await client.callTool({ name: 'nope', arguments: { a: 1 } });
      assert.equal(second.isError, true);
      assert.equal(second.content[0].text, 'No tool is named nope.');
      const again = JSON.parse(fs.readFileSync(path.join(where.home, 'stand-in.json'), 'utf8'));
      assert.equal(again.pid, started.pid);
      const requests = fs.readFileSync(path.join(where.home, 'requests.jsonl'), 'utf8')
        .trim().split('\n').map((line) => JSON.parse(line));
      assert.deepEqual(requests, [
        { tool: 'list_tables', args: {}, client: 'bridge-tests' },
        { tool: 'nope', args: { a: 1 }, client: 'bridge-tests' },
      ]);
      assert.equal(fs.existsSync(path.join(where.home, 'systemd-run.txt')), false);
      assert.equal(stderr(), '');
    } finally {
      await client.close();
      cleanUp(where);
    }
  });

  test('without a display asks the service manager, then starts it itself', async () => {
    const where = place({ withStandIn: true });
    const { client } = await connect(where);
    try {
      const result = await client.callTool({ name: 'list_tables', arguments: {} });
      assert.equal(result.isError, false);
      const asked = fs.readFileSync(path.join(where.home, 'systemd-run.txt'), 'utf8').split('\n');
      assert.deepEqual(asked.slice(0, 6), [
        `/run/user/${process.getuid()}`, '--user', '--quiet', '--collect', '--',
        path.join(where.bin, 'tessary'),
      ]);
    } finally {
      await client.close();
      cleanUp(where);
    }
  });

  test('says the application is not running after about five seconds', async () => {
    const where = place({ withStandIn: false });
    const { client, stderr } = await connect(where);
    try {
      const began = Date.now();
      const result = await client.callTool({ name: 'list_tables', arguments: {} });
      const waited = (Date.now() - began) / 1000;
      assert.equal(result.isError, true);
      assert.deepEqual(result.content, [{
        type: 'text',
        text: "Tessary isn't running. Ask the person to open Tessary and try again.",
      }]);
      assert.ok(waited >= 4.5 && waited < 30, `waited ${waited} s`);
      // The service manager was asked, and failing it and a direct start, the bridge gave up.
      assert.ok(fs.existsSync(path.join(where.home, 'systemd-run.txt')));
      assert.equal(stderr(), '');
    } finally {
      await client.close();
      cleanUp(where);
    }
  });
});
