// The real application and the real bridge as the node tests start them: tessary offscreen in
// a private home, a copy of tessary-mcp in a folder of its own, driven by the MCP SDK's client.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { finished } from 'node:stream/promises';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const bridge = process.env.TESSARY_MCP;
const app = process.env.TESSARY_APP;
assert.ok(bridge && fs.existsSync(bridge), 'TESSARY_MCP names the bridge');
assert.ok(app && fs.existsSync(app), 'TESSARY_APP names the application');

// A private home with the folders the application uses, settings given.
export function makeHome(settings = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'agents-app-'));
  const home = path.join(root, 'home');
  for (const folder of ['.config/Tessary', '.cache', '.local/share', '.local/state', 'run', 'tmp',
                        'bin'])
    fs.mkdirSync(path.join(home, folder), { recursive: true, mode: 0o700 });
  fs.writeFileSync(path.join(home, '.config/Tessary/Tessary.json'), JSON.stringify(settings));
  return { root, home, socket: path.join(home, '.local/share/Tessary/agent.sock') };
}

// The application's own log, where it notes each approval window and what became of each
// agent's request.
export function logOf(where) {
  try {
    return fs.readFileSync(path.join(where.home, '.local/state/Tessary/tessary.log'), 'utf8');
  } catch {
    return '';
  }
}

// Waits until the log holds the text, up to a generous bound; true when it came.
export async function logged(where, text, bound = 20000) {
  const began = Date.now();
  while (!logOf(where).includes(text)) {
    if (Date.now() - began > bound) return false;
    await sleep(50);
  }
  return true;
}

// args: the application's launch arguments. What it writes on standard error is kept for the
// message of a failed stop: a sanitized build's report of a leak or an error is there.
export async function startApp(where, args = []) {
  const child = spawn(app, args, {
    env: {
      PATH: process.env.PATH,
      HOME: where.home,
      XDG_CONFIG_HOME: path.join(where.home, '.config'),
      XDG_CACHE_HOME: path.join(where.home, '.cache'),
      XDG_DATA_HOME: path.join(where.home, '.local/share'),
      XDG_STATE_HOME: path.join(where.home, '.local/state'),
      XDG_RUNTIME_DIR: path.join(where.home, 'run'),
      TMPDIR: path.join(where.home, 'tmp'),
      QT_QPA_PLATFORM: 'offscreen',
      LANG: 'C.UTF-8',
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const running = { child, stderr: '' };
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => (running.stderr += chunk));
  running.ended = new Promise((resolve) => child.on('close', (code, signal) => resolve({ code, signal })));
  for (let tries = 0; tries < 400 && !fs.existsSync(where.socket); tries++) await sleep(50);
  assert.ok(fs.existsSync(where.socket), `the application serves its socket\n${running.stderr}`);
  return running;
}

export async function stopApp(where, running) {
  running.child.kill('SIGTERM');
  const { code, signal } = await running.ended;
  assert.equal(code, 0, `the application ended by ${signal ?? `exit code ${code}`} at its quit:\n${running.stderr}`);
  // The quit removed the socket.
  assert.equal(fs.existsSync(where.socket), false);
  fs.rmSync(where.root, { recursive: true, force: true });
}

// The bridge as an MCP host starts it: a copy alone in its folder, nothing it could start.
export function bridgeIn(where) {
  const program = path.join(where.home, 'bin', 'tessary-mcp');
  if (!fs.existsSync(program)) {
    fs.copyFileSync(bridge, program);
    fs.chmodSync(program, 0o755);
  }
  return program;
}

// The SDK's client on a run of the bridge program with the environment given (on top of the
// SDK's few inherited variables). The bridge writes nothing on standard error; its close waits
// for the bridge to end and fails on anything it wrote there, where a sanitized build reports a
// leak or an error at the bridge's exit. stderr() is what it wrote so far.
export async function connectBridge(command, env, name) {
  const transport = new StdioClientTransport({ command, args: [], env, stderr: 'pipe' });
  let stderr = '';
  transport.stderr.setEncoding('utf8');
  transport.stderr.on('data', (chunk) => (stderr += chunk));
  const drained = finished(transport.stderr).catch(() => {});
  const client = new Client({ name, version: '1.0.0' });
  const close = client.close.bind(client);
  client.close = async () => {
    await close();
    await drained;
    assert.equal(stderr, '', 'the bridge ended saying nothing on standard error');
  };
  client.stderr = () => stderr;
  await client.connect(transport);
  return client;
}

export function connect(where) {
  return connectBridge(bridgeIn(where),
                       { HOME: where.home, PATH: path.join(where.home, 'bin', 'nothing') },
                       'agents-tests');
}

// One tool call: the result object when it worked, else the error sentence as { error }. The
// SDK gives up after 60 s by default, before a change's two minutes for the person.
export async function call(client, name, args = {}) {
  const answer = await client.callTool({ name, arguments: args }, undefined, { timeout: 300000 });
  assert.equal(answer.content.length, 1);
  const { text } = answer.content[0];
  return answer.isError ? { error: text } : JSON.parse(text);
}
