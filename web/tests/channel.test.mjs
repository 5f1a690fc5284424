// The channel between the page and a worker, with a fake worker that answers
// when told: each result goes with the job it answers, a result overtaken by
// a waiting job is stale, and only the newest waiting job is sent.
//   node --test web/tests/channel.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeChannel } from "../src/channel.js";

// A worker that keeps what it is sent and replies on request, echoing the id.
function fakeWorker() {
  const worker = {
    sent: [],
    postMessage(message) {
      this.sent.push(message);
    },
    reply(extra = {}) {
      const message = this.sent[this.sent.length - 1];
      this.onmessage({ data: { id: message.id, ok: true, of: message.text, ...extra } });
    },
  };
  return worker;
}

function recorder() {
  const results = [];
  const onResult = (data, job, stale) => results.push({ of: data.of, job: job.info, stale });
  return { results, onResult };
}

test("a result is handed on with its own job, and marked stale when a newer one waits", () => {
  const worker = fakeWorker();
  const { results, onResult } = recorder();
  const channel = makeChannel(worker, onResult);
  channel.post({ text: "one" }, "info one");
  channel.post({ text: "two" }, "info two");
  channel.post({ text: "three" }, "info three");
  // Only the first is sent; "two" was replaced while waiting.
  assert.deepEqual(worker.sent.map((m) => m.text), ["one"]);
  worker.reply();
  assert.deepEqual(results, [{ of: "one", job: "info one", stale: true }]);
  assert.deepEqual(worker.sent.map((m) => m.text), ["one", "three"]);
  worker.reply();
  assert.deepEqual(results[1], { of: "three", job: "info three", stale: false });
  assert.ok(channel.idle());
});

test("a result with nothing waiting is fresh, and the next post is sent at once", () => {
  const worker = fakeWorker();
  const { results, onResult } = recorder();
  const channel = makeChannel(worker, onResult);
  for (const text of ["a", "b", "c"]) {
    channel.post({ text }, text);
    assert.equal(worker.sent[worker.sent.length - 1].text, text);
    assert.ok(!channel.idle());
    worker.reply();
  }
  assert.deepEqual(results, [
    { of: "a", job: "a", stale: false },
    { of: "b", job: "b", stale: false },
    { of: "c", job: "c", stale: false },
  ]);
  const ids = worker.sent.map((m) => m.id);
  assert.equal(new Set(ids).size, ids.length, "ids repeat");
});

test("a reply whose id is not the running job's is dropped; a worker error frees the channel", () => {
  const worker = fakeWorker();
  const { results, onResult } = recorder();
  const errors = [];
  const channel = makeChannel(worker, onResult, (e) => errors.push(e.message));
  channel.post({ text: "x" }, "x");
  worker.onmessage({ data: { id: 999, ok: true, of: "other" } });
  assert.deepEqual(results, []);
  channel.post({ text: "y" }, "y");
  worker.onerror({ message: "boom" });
  assert.deepEqual(errors, ["boom"]);
  assert.ok(channel.idle());
  channel.post({ text: "z" }, "z");
  assert.equal(worker.sent[worker.sent.length - 1].text, "z");
});
