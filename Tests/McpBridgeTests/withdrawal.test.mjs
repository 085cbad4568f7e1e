// What an agent is told is what happened: a change the agent stopped waiting for (its client
// gave up, or its process ended) closes its approval window unanswered and never lands; a long
// read stops at its limit and when its agent goes; a quit tells a waiting agent so. Through the
// real bridge and the real application, whose approval windows wait for a person who never
// comes.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, startApp, stopApp, connect, call, bridgeIn, logOf, logged } from
  './app-support.mjs';

const csv = 'id,item,status\n1,pen,paid\n2,ink,paid\n3,pad,open\n';
const change = {
  name: 'edit_cells',
  arguments: { column: 'status', value: 'x', where: "status = 'paid'", reason: 'Testing.' },
};
// Trillions of rows: no read of it ends by itself.
const endless = 'SELECT sum(hash(range)) AS s FROM range(4000000000000)';

function count(text, part) {
  return text.split(part).length - 1;
}

async function statuses(client) {
  const answer = await call(client, 'query', { sql: 'SELECT status FROM orders ORDER BY id' });
  return answer.rows.map((row) => row[0]);
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

describe('an agent that stops waiting', () => {
  const where = makeHome({ agentReadSeconds: 3 });
  const orders = path.join(where.home, 'orders.csv');
  fs.writeFileSync(orders, csv);
  let running;
  let client;

  before(async () => {
    running = await startApp(where);
    client = await connect(where);
    assert.equal((await call(client, 'open_file', { path: orders })).rows, 3);
  });
  after(async () => {
    await client?.close();
    if (running) await stopApp(where, running);
  });

  test('a client whose time-out is shorter than the approval', async () => {
    const opened = count(logOf(where), 'approval window opened');
    const asking = client.callTool(change, undefined, { timeout: 4000 });
    assert.ok(await logged(where, 'approval window opened', 20000));
    // While the window waits, the same bridge answers other requests.
    await client.ping();
    assert.equal((await call(client, 'list_tables')).tables.length, 1);
    await assert.rejects(asking, /Request timed out/);
    // The cancel closed the window, long before its two minutes.
    const began = Date.now();
    while (count(logOf(where), 'approval window closed: withdrawn') < 1 && Date.now() - began < 20000)
      await sleep(50);
    assert.equal(count(logOf(where), 'approval window closed: withdrawn'), 1);
    assert.equal(count(logOf(where), 'approval window opened'), opened + 1);
    assert.ok(await logged(where, 'agent request: edit_cells - Withdrawn'));
    assert.deepEqual(await statuses(client), ['paid', 'paid', 'open']);
  });

  test("a client whose process is killed", async () => {
    const errors = path.join(where.root, 'waiting-bridge.stderr');
    const child = spawn(process.execPath, ['waiting-client.mjs', bridgeIn(where), where.home,
                                           JSON.stringify(change), errors],
                        { stdio: ['ignore', 'pipe', 'ignore'] });
    const ended = new Promise((resolve) => child.on('exit', resolve));
    const [first] = await Promise.race([
      readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]().next()
        .then((line) => [line.value]),
      ended.then(() => [null]),
    ]);
    assert.ok(first, 'the client connected');
    const { bridge } = JSON.parse(first);
    const withdrawn = count(logOf(where), 'approval window closed: withdrawn');
    const began = Date.now();
    while (count(logOf(where), 'approval window opened') < 2 && Date.now() - began < 20000)
      await sleep(50);
    assert.equal(count(logOf(where), 'approval window opened'), 2);
    child.kill('SIGKILL');
    await ended;
    // The bridge saw its input end, hung up and ended; the window closed unanswered.
    const killed = Date.now();
    while ((alive(bridge) || count(logOf(where), 'approval window closed: withdrawn') <= withdrawn)
           && Date.now() - killed < 20000)
      await sleep(50);
    assert.equal(alive(bridge), false);
    assert.equal(fs.readFileSync(errors, 'utf8'), '', 'the bridge ended saying nothing');
    assert.equal(count(logOf(where), 'approval window closed: withdrawn'), withdrawn + 1);
    assert.deepEqual(await statuses(client), ['paid', 'paid', 'open']);
  });

  test('a long read stops when its client gives up, and at its limit', async () => {
    const other = await connect(where);
    try {
      const stopped = count(logOf(where), 'agent request: query - Withdrawn');
      const asking = client.callTool({ name: 'query', arguments: { sql: endless } }, undefined,
                                     { timeout: 1500 });
      // Another agent's read is answered meanwhile.
      assert.equal((await call(other, 'query', { sql: 'SELECT count(*) AS n FROM orders' }))
        .rows[0][0], '3');
      await assert.rejects(asking, /Request timed out/);
      const began = Date.now();
      while (count(logOf(where), 'agent request: query - Withdrawn') <= stopped &&
             Date.now() - began < 20000)
        await sleep(50);
      assert.equal(count(logOf(where), 'agent request: query - Withdrawn'), stopped + 1);

      assert.deepEqual(await call(other, 'query', { sql: endless }), {
        error: "The statement ran for 3 seconds, the most an agent's read may take, and was " +
          'stopped. Ask for less: a narrower WHERE, an aggregate, or fewer rows or columns.',
      });
    } finally {
      await other.close();
    }
  });
});

describe('a quit while an approval window waits', () => {
  test('tells the agent that Tessary began to quit', async () => {
    const where = makeHome();
    const orders = path.join(where.home, 'orders.csv');
    fs.writeFileSync(orders, csv);
    const running = await startApp(where);
    const client = await connect(where);
    try {
      await call(client, 'open_file', { path: orders });
      const asking = call(client, change.name, change.arguments);
      assert.ok(await logged(where, 'approval window opened', 20000));
      running.child.kill('SIGTERM');
      assert.deepEqual(await asking, {
        error: 'Tessary began to quit before the person answered. Nothing was changed.',
      });
      assert.equal(fs.readFileSync(orders, 'utf8'), csv);
    } finally {
      await client.close();
      await stopApp(where, running);
    }
  });
});

describe('a start with files to reopen', () => {
  test('list_tables lists every file of the last session', async () => {
    const files = [];
    const where = makeHome();
    for (let n = 1; n <= 7; n++) {
      const file = path.join(where.home, `part${n}.csv`);
      const rows = Array.from({ length: 20000 }, (_, i) => `${i},${n},item ${i}`);
      fs.writeFileSync(file, `id,part,item\n${rows.join('\n')}\n`);
      files.push(file);
    }
    fs.writeFileSync(path.join(where.home, '.config/Tessary/Tessary.json'),
                     JSON.stringify({ openFiles: files }));
    const running = await startApp(where);
    const client = await connect(where);
    try {
      const { tables } = await call(client, 'list_tables');
      assert.deepEqual(tables.map((t) => t.file).sort(), [...files].sort());
      assert.ok(tables.every((t) => t.rows === 20000));
    } finally {
      await client.close();
      await stopApp(where, running);
    }
  });
});
