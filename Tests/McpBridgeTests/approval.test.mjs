// The change tools through the bridge and the real application, the approval window answered
// by automation's launch keys: "-renderApprove YES" approves each window, "NO" declines it, and
// "-renderApproval" writes the window's picture first.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, startApp, stopApp, connect, call } from './app-support.mjs';

const note = "The change is in Tessary's table and not yet in the file. The person saves it " +
  "with Ctrl+S, or takes it back with Ctrl+Z. You can't save it for them.";
const csv = 'id,item,status\n1,pen,paid\n2,ink,paid\n3,pad,open\n';

// An automation run serves no agent socket unless asked to, as here.
function automation(where, answer) {
  return ['-renderWindow', path.join(where.home, 'x.png'), '-renderAfter', '30',
          '-renderApprove', answer, '-renderApproval', path.join(where.home, 'a.png'),
          '-renderServesAgents', 'YES'];
}

async function statuses(client) {
  const answer = await call(client, 'query', { sql: 'SELECT status FROM orders ORDER BY id' });
  return answer.rows.map((row) => row[0]);
}

describe('changes the person approves', () => {
  const where = makeHome();
  const picture = path.join(where.home, 'a.png');
  const orders = path.join(where.home, 'orders.csv');
  fs.writeFileSync(orders, csv);
  let running;
  let client;

  before(async () => {
    running = await startApp(where, automation(where, 'YES'));
    client = await connect(where);
    assert.equal((await call(client, 'open_file', { path: orders })).rows, 3);
  });
  after(async () => {
    await client?.close();
    // The approved changes are unsaved, and a quit would ask about them: the run is ended.
    if (running) {
      running.child.kill('SIGKILL');
      await running.ended;
    }
    fs.rmSync(where.root, { recursive: true, force: true });
  });

  test('edit_cells approved, and a query shows the new values', async () => {
    assert.deepEqual(await call(client, 'edit_cells', {
      column: 'status', value: 'refunded', where: "status = 'paid'", reason: 'Refunded.',
    }), { approved: true, changed: 2, unit: 'cells', note });
    assert.deepEqual(await statuses(client), ['refunded', 'refunded', 'open']);
    // The window's picture, 640 by 200 + 50 + 2 × 26 + 30.
    const size = execFileSync('identify', ['-format', '%m %wx%h', picture], { encoding: 'utf8' });
    assert.equal(size, 'PNG 640x332');
    // The file is untouched: the change waits for the person to save it.
    assert.equal(fs.readFileSync(orders, 'utf8'), csv);
  });

  test('nothing to change opens no window', async () => {
    fs.rmSync(picture);
    assert.deepEqual(await call(client, 'edit_cells', { column: 'status', expression: 'status' }),
                     { approved: false, changed: 0, unit: 'cells',
                       note: 'No cell would change: nothing was asked of the person.' });
    assert.deepEqual(await call(client, 'delete_rows', { where: 'id > 10' }),
                     { approved: false, changed: 0, unit: 'rows',
                       note: 'No row matches: nothing was asked of the person.' });
    // Past the moment an opened window would have written its picture.
    await sleep(1500);
    assert.equal(fs.existsSync(picture), false);
  });

  test('add_rows refuses 201 rows and an unknown column, naming every column', async () => {
    const many = Array.from({ length: 201 }, (_, n) => ({ item: `i${n}` }));
    assert.deepEqual(await call(client, 'add_rows', { rows: many }),
                     { error: 'add_rows takes up to 200 rows at a time.' });
    assert.deepEqual(await call(client, 'add_rows', { rows: [{ item: 'x' }, { colour: 'red' }] }),
                     { error: 'There is no column called colour. Columns: id, item, status.' });
    assert.equal(fs.existsSync(picture), false);
  });

  test('add_rows and delete_rows approved', async () => {
    assert.deepEqual(await call(client, 'add_rows', {
      rows: [{ id: 4, item: 'mug', status: 'open' }, { id: 5, item: true }],
    }), { approved: true, changed: 2, unit: 'rows', note });
    const added = await call(client, 'query', { sql: 'SELECT item FROM orders WHERE id >= 4' });
    assert.deepEqual(added.rows, [['mug'], ['1']]);
    assert.deepEqual(await call(client, 'delete_rows', { where: "status = 'open'" }),
                     { approved: true, changed: 2, unit: 'rows', note });
    assert.deepEqual(await statuses(client), ['refunded', 'refunded', null]);
  });
});

describe('changes the person declines', () => {
  test('leave the table as it was', async () => {
    const where = makeHome();
    const orders = path.join(where.home, 'orders.csv');
    fs.writeFileSync(orders, csv);
    const running = await startApp(where, automation(where, 'NO'));
    const client = await connect(where);
    try {
      await call(client, 'open_file', { path: orders });
      assert.deepEqual(await call(client, 'edit_cells', { column: 'status', value: 'x' }), {
        error: 'The person declined the change. Nothing was changed. Don\'t try it another ' +
          'way: ask them what they want.',
      });
      assert.deepEqual(await statuses(client), ['paid', 'paid', 'open']);
      assert.ok(fs.existsSync(path.join(where.home, 'a.png')));
    } finally {
      await client.close();
      await stopApp(where, running);
    }
  });
});
