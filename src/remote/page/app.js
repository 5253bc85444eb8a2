// The phone page of Tellora's remote control. It signs in with the access code once,
// keeps it for this browser session, opens the live connection and reconnects by itself.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const storageKey = 'tellora.code';
  let code = '';
  let socket = null;
  let status = null;
  let nextId = 1;
  let retryDelay = 500; // ms, doubled after each failed attempt up to five seconds
  let retryTimer = null;

  const normalise = (text) => text.replace(/[\s-]/g, '').toUpperCase();

  function show(section) {
    $('signin').hidden = section !== 'signin';
    $('remote').hidden = section !== 'remote';
  }

  function setConnection(text, live) {
    const badge = $('connection');
    badge.textContent = text;
    badge.classList.toggle('live', live);
    for (const button of document.querySelectorAll('[data-command]'))
      button.disabled = !live;
  }

  // Checks the code over plain HTTP first: a refused WebSocket cannot tell a wrong code
  // from a network that is down.
  async function check(candidate) {
    try {
      const response = await fetch('api/v1/status', {
        headers: { Authorization: 'Bearer ' + candidate }, cache: 'no-store' });
      if (response.ok)
        return { ok: true, status: await response.json() };
      if (response.status === 401)
        return { ok: false, wrong: true, text: 'That code is not right.' };
      if (response.status === 429) {
        const wait = response.headers.get('Retry-After') || 'a few';
        return { ok: false, text: 'Too many wrong codes from this device: wait ' + wait + ' s and try again.' };
      }
      return { ok: false, text: 'Tellora answered ' + response.status + '.' };
    } catch (error) {
      return { ok: false, offline: true, text: 'Tellora cannot be reached.' };
    }
  }

  function connect() {
    clearTimeout(retryTimer);
    const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/api/v1/live';
    // A browser cannot set headers on a WebSocket, so the code travels as a subprotocol.
    socket = new WebSocket(url, ['tellora.v1', 'tellora.code.' + code]);
    setConnection('Connecting...', false);
    socket.onopen = () => {
      retryDelay = 500;
      setConnection('Connected', true);
      $('message').textContent = '';
    };
    socket.onmessage = (event) => {
      let message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      if (message.type === 'status')
        render(message);
      else if (message.type === 'result' && message.result !== 'done')
        $('message').textContent = message.reason || message.result;
    };
    socket.onclose = () => {
      socket = null;
      setConnection('Reconnecting...', false);
      retryTimer = setTimeout(reconnect, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 5000);
    };
  }

  async function reconnect() {
    const result = await check(code);
    if (result.ok) {
      render(result.status);
      connect();
    } else if (result.wrong) {
      forget(result.text);
    } else {
      $('message').textContent = result.text;
      retryTimer = setTimeout(reconnect, retryDelay);
      retryDelay = Math.min(retryDelay * 2, 5000);
    }
  }

  function forget(text) {
    clearTimeout(retryTimer);
    sessionStorage.removeItem(storageKey);
    code = '';
    if (socket) {
      socket.onclose = null;
      socket.close();
      socket = null;
    }
    setConnection('Not connected', false);
    show('signin');
    $('codeMessage').textContent = text || '';
    $('code').focus();
  }

  function send(command, extra) {
    if (!socket || socket.readyState !== WebSocket.OPEN)
      return;
    socket.send(JSON.stringify(Object.assign({ id: String(nextId++), command: command }, extra || {})));
  }

  function commandFor(button) {
    const name = button.dataset.command;
    if (name === 'StartStop')
      return status && status.running ? 'Stop' : 'Start';
    if (name === 'Direction')
      return status && status.direction === 'up' ? 'DirectionDown' : 'DirectionUp';
    return name;
  }

  function render(s) {
    status = s;
    $('state').textContent = s.marking ? 'Marking' : (s.running ? 'Running' : 'Stopped');
    $('speed').textContent = s.speed + ' of ' + s.speedMax;
    $('timeLeft').textContent = s.timeLeft || '-';
    $('direction').textContent = s.direction === 'up' ? 'Up' : 'Down';
    $('progress').value = s.progress;
    $('progress').textContent = s.progress + ' %';
    $('startStop').textContent = s.running ? 'Stop' : 'Start';
    $('startStop').setAttribute('aria-pressed', s.running ? 'true' : 'false');
    $('markingNote').hidden = !s.marking;
    document.body.dataset.running = s.running ? '1' : '0';

    const list = $('markers');
    const wanted = s.markers.map((m) => m.index + ':' + m.percent).join(',');
    if (list.dataset.shown !== wanted) {
      list.dataset.shown = wanted;
      list.replaceChildren();
      for (const marker of s.markers) {
        const item = document.createElement('li');
        const label = document.createElement('span');
        label.textContent = 'Marker ' + marker.index + ', at ' + Math.round(marker.percent) + ' %';
        const jump = document.createElement('button');
        jump.type = 'button';
        jump.textContent = 'Jump To';
        jump.setAttribute('aria-label', 'Jump to marker ' + marker.index);
        jump.addEventListener('click', () => send('JumpToMarker', { index: marker.index }));
        item.append(label, jump);
        list.append(item);
      }
    }
    $('noMarkers').hidden = s.markers.length > 0;
  }

  async function signIn(candidate) {
    $('connect').disabled = true;
    $('codeMessage').textContent = '';
    const result = await check(candidate);
    $('connect').disabled = false;
    if (!result.ok) {
      $('codeMessage').textContent = result.text;
      return false;
    }
    code = candidate;
    sessionStorage.setItem(storageKey, code);
    show('remote');
    render(result.status);
    connect();
    return true;
  }

  document.addEventListener('DOMContentLoaded', () => {
    for (const button of document.querySelectorAll('[data-command]'))
      button.addEventListener('click', () => send(commandFor(button)));
    $('codeForm').addEventListener('submit', (event) => {
      event.preventDefault();
      signIn(normalise($('code').value));
    });
    $('signout').addEventListener('click', () => forget(''));
    $('pageFullScreen').addEventListener('click', () => {
      if (document.fullscreenElement)
        document.exitFullscreen();
      else if (document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(() => {});
    });
    setConnection('Not connected', false);

    // The QR code carries the code in the address's fragment, which is never sent to
    // any server; it is taken out of the address bar at once.
    const fromLink = /(?:^#|&)code=([A-Za-z0-9_.~-]+)/.exec(location.hash);
    if (fromLink)
      history.replaceState(null, '', location.pathname + location.search);
    const kept = fromLink ? normalise(fromLink[1]) : sessionStorage.getItem(storageKey);
    show('signin');
    if (kept)
      signIn(kept);
    else
      $('code').focus();
  });
})();
