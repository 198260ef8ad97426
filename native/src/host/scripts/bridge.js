// The page's side of the command bridge. The host puts its settings in
// window.__VELLUMWICK_HOST__ before this script runs:
//   { transport: "webkit" }                              the window's script-message bridge
//   { transport: "http", token: "...", fileBase: "..." } the loopback test host
// invoke(name, args) resolves with the command's JSON result and rejects with the
// bare error value (a string), never an Error object.
// invokeEach(name, argsList) calls one of the program's own commands once for each
// argument object, together, and resolves with {ok, value} for each call in order,
// value being its result or its bare error value; it never rejects.
// setCloseHandler(handler) installs the page's answer to the window manager's close
// request: handler() => Promise<boolean>, true to close now, false to stay open;
// null removes it. Without a handler, or when it throws, the window closes.
(function () {
  "use strict";
  const settings = window.__VELLUMWICK_HOST__ || {};
  const isBytes = (v) => v instanceof ArrayBuffer || ArrayBuffer.isView(v);

  const webkitHandler = () =>
    (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vellumwick) || null;

  const kNoReply = "Command bridge gave no reply";
  const settle = (reply) => {
    if (reply && reply.ok) return reply.value;
    throw reply ? reply.value : kNoReply;
  };

  // The program's own commands called in one turn of the page's script go to the
  // window as one message, the JSON text of {batch: [...]}, answered by one text (see
  // batchReplies): a long run of reads costs one crossing instead of one each. Each
  // call is still checked, ordered and answered as if it had been sent alone. Plugin
  // commands and raw bytes go alone, after whatever was collected before them.
  let collected = null;

  // Posts one message; a value that cannot be sent rejects rather than throws.
  function post(message) {
    const handler = webkitHandler();
    if (!handler) return Promise.reject("Command bridge is not available");
    try {
      return handler.postMessage(message);
    } catch (failure) {
      return Promise.reject(failure);
    }
  }

  // Settles a collected call in the same step as a call sent alone would be, so
  // that answers given in order reach the page's code in order.
  function answer(call, reply) {
    try {
      call.resolve(settle(reply));
    } catch (failure) {
      call.reject(failure);
    }
  }

  // A batch's answer: a JSON list holding, for each call, its reply object or the
  // length of its text result; a newline; then those texts back to back. Slicing the
  // texts out spares unescaping every file a long read brings. Undefined when the
  // answer does not add up.
  function batchReplies(text, count) {
    const end = text.indexOf("\n");
    if (end < 0) return undefined;
    let entries;
    try {
      entries = JSON.parse(text.slice(0, end));
    } catch {
      return undefined;
    }
    if (!Array.isArray(entries) || entries.length !== count) return undefined;
    let at = end + 1;
    const replies = entries.map((entry) =>
      typeof entry === "number" ? { ok: true, value: text.slice(at, (at += entry)) } : entry,
    );
    return at === text.length ? replies : undefined;
  }

  // Posts the messages as one batch, which crosses as text both ways: one string is
  // copied whole, where a tree of values is walked value by value on each side.
  // Resolves with their replies in order (see batchReplies); throws when a message
  // cannot be sent.
  function postBatch(messages) {
    return webkitHandler()
      .postMessage(JSON.stringify({ batch: messages }))
      .then((text) => (typeof text === "string" ? batchReplies(text, messages.length) : undefined));
  }

  function sendCollected() {
    const calls = collected;
    collected = null;
    if (calls === null) return;
    const alone = (call) => post(call.message).then((reply) => answer(call, reply), call.reject);
    if (calls.length === 1) return alone(calls[0]);
    let sent;
    try {
      sent = postBatch(calls.map((call) => call.message));
    } catch {
      // One call's arguments cannot be sent: each goes alone, so only that one fails.
      return calls.forEach(alone);
    }
    sent.then(
      (replies) => calls.forEach((call, index) => answer(call, replies && replies[index])),
      (failure) => calls.forEach((call) => call.reject(failure)),
    );
  }

  // The answer of a call made through invokeEach: {ok, value}, value being the result
  // or the failure.
  const outcome = (reply) =>
    reply && reply.ok ? { ok: true, value: reply.value } : { ok: false, value: reply ? reply.value : kNoReply };

  // One message of its own for the calls, after whatever was collected before it: a
  // long run of reads then costs one promise instead of one each on the page's side.
  function eachViaWebkit(name, argsList) {
    sendCollected();
    const messages = argsList.map((args) => ({ name, payload: args === undefined ? {} : args }));
    const failed = (value) => messages.map(() => ({ ok: false, value }));
    if (!webkitHandler()) return Promise.resolve(failed("Command bridge is not available"));
    let sent;
    try {
      sent = postBatch(messages);
    } catch (failure) {
      return Promise.resolve(failed(failure));
    }
    return sent.then((replies) => (replies ? replies.map(outcome) : failed(kNoReply)), failed);
  }

  function viaWebkit(name, args) {
    if (!webkitHandler()) return Promise.reject("Command bridge is not available");
    const bytes = isBytes(args);
    const message = bytes ? { name, bytes: true } : { name, payload: args === undefined ? {} : args };
    if (bytes || String(name).startsWith("plugin:")) {
      sendCollected();
      return post(message).then(settle);
    }
    return new Promise((resolve, reject) => {
      if (collected === null) {
        collected = [];
        queueMicrotask(sendCollected);
      }
      collected.push({ message, resolve, reject });
    });
  }

  // The browser refuses part of a thousand requests in flight at once ("Failed to
  // fetch"), so the calls beyond this many wait their turn, in the order they were made.
  const kHttpInFlight = 64;
  let httpInFlight = 0;
  const httpWaiting = [];
  function httpTurn() {
    if (httpInFlight < kHttpInFlight) {
      httpInFlight++;
      return Promise.resolve();
    }
    return new Promise((resolve) => httpWaiting.push(resolve));
  }
  // A finished call hands its place straight to the oldest waiting one.
  function httpDone() {
    const next = httpWaiting.shift();
    if (next) next();
    else httpInFlight--;
  }

  async function viaHttp(name, args) {
    await httpTurn();
    try {
      return await httpCall(name, args);
    } finally {
      httpDone();
    }
  }

  async function httpCall(name, args) {
    const bytes = isBytes(args);
    const response = await fetch("/ipc/" + encodeURIComponent(name), {
      method: "POST",
      headers: {
        "Content-Type": bytes ? "application/octet-stream" : "application/json",
        "X-Vellumwick-Token": settings.token || "",
      },
      body: bytes ? args : JSON.stringify(args === undefined ? {} : args),
    });
    const text = await response.text();
    let value;
    try {
      value = JSON.parse(text);
    } catch {
      value = text;
    }
    if (response.ok) return value;
    throw value;
  }

  const eachViaHttp = (name, argsList) =>
    Promise.all(argsList.map((args) => viaHttp(name, args).then((value) => ({ ok: true, value }), (value) => ({ ok: false, value }))));

  const invoke = settings.transport === "http" ? viaHttp : viaWebkit;
  const invokeEach = settings.transport === "http" ? eachViaHttp : eachViaWebkit;
  if (settings.transport !== "http" && webkitHandler()) {
    // The window's first message pays tens of milliseconds for setting up its reply
    // channel; an empty batch sent now pays it before the writer's first action would.
    post(JSON.stringify({ batch: [] })).catch(() => {});
  }
  const fileBase = settings.fileBase || "asset://localhost/";

  // The window's close request names how many key releases it handed to this page
  // before it: keys reach a busy page one at a time, so the request can overtake
  // keys typed before it, and the page is asked only once it has had as many (or
  // after a second, for a key the page never sees). Counted first, before any page
  // script can stop a key.
  const kKeyWaitMs = 1000;
  let keyReleases = 0;
  let onKeyRelease = null;
  window.addEventListener(
    "keyup",
    () => {
      keyReleases++;
      if (onKeyRelease) onKeyRelease();
    },
    true,
  );

  // Resolves once `count` key releases have arrived, in a task after the last one's
  // own, so that what its key typed has reached the page's editor.
  function keysArrived(count) {
    if (!(keyReleases < count)) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(timer);
        onKeyRelease = null;
        setTimeout(resolve, 0);
      };
      const timer = setTimeout(done, kKeyWaitMs);
      onKeyRelease = () => {
        if (keyReleases >= count) done();
      };
    });
  }

  let closeHandler = null;
  async function mayClose(keysBefore = 0) {
    await keysArrived(keysBefore);
    if (typeof closeHandler !== "function") return true;
    try {
      return (await closeHandler()) !== false;
    } catch {
      return true;
    }
  }

  if (settings.transport === "http") {
    // The test host cannot call into the page, so the page holds one request open
    // that the host answers with each close request; the answer goes back by POST.
    // A newer page of the same host takes the channel over, and this one stops.
    const post = (route, body) =>
      fetch(route, {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Vellumwick-Token": settings.token || "" },
        body: JSON.stringify(body),
      });
    (async function listenForClose() {
      for (;;) {
        let ask;
        try {
          const response = await post("/_host/close/wait", {});
          if (!response.ok) return;
          ask = await response.json();
        } catch {
          return; // the host is gone or the page is leaving
        }
        if (ask.superseded) return;
        // The host let this request go without an ask; a short pause keeps a
        // host that does so again and again from being called in a tight loop.
        if (ask.id === undefined) {
          await new Promise((resolve) => setTimeout(resolve, 200));
          continue;
        }
        const close = await mayClose();
        await post("/_host/close/answer", { id: ask.id, close }).catch(() => {});
      }
    })();
  } else {
    // The window asks through this function, awaiting its answer.
    Object.defineProperty(window, "__VELLUMWICK_MAY_CLOSE__", {
      value: mayClose,
      writable: false,
      configurable: false,
    });
  }

  Object.defineProperty(window, "__VELLUMWICK__", {
    value: Object.freeze({
      transport: settings.transport || "webkit",
      invoke,
      invokeEach,
      // The address under which the file protocol serves an absolute path.
      fileAddress: (path) => fileBase + encodeURIComponent(path),
      setCloseHandler: (handler) => {
        closeHandler = typeof handler === "function" ? handler : null;
      },
    }),
    writable: false,
    configurable: false,
  });
})();
