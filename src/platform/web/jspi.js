// The page's suspension through the browser's JSPI instead of ASYNCIFY: the
// program's wait import suspends it on the page's promise, and its entry
// point runs as one that can be suspended. A browser without JSPI is told
// so, and the program never starts.

// EM_ASYNC_JS hands its body to Asyncify.handleAsync; here that promise goes
// back as it is, for the suspending import to wait on.
var Asyncify = { handleAsync: function (startAsync) { return startAsync(); } };

Module.instantiateWasm = function (imports, receiveInstance) {
  if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function') {
    var text = 'This browser cannot play this page. Ask for the standard page of this game, ' +
      'which plays in every browser.';
    vtPage.echo(text);
    // Once the page has loaded, so that a screen reader is listening.
    window.addEventListener('load', function () {
      document.getElementById('vt-game').setAttribute('aria-label', text);
      vtPage.announce(text, true);
      if (window.speechSynthesis) vtPage.speak(text, true, 1);
    });
    return {};
  }
  // (Modules may share one object of imports: each is wrapped once.)
  Object.keys(imports).forEach(function (module) {
    var functions = imports[module];
    Object.keys(functions).forEach(function (name) {
      if (name.indexOf('__asyncjs__') === 0 && !(functions[name] instanceof WebAssembly.Suspending))
        functions[name] = new WebAssembly.Suspending(functions[name]);
    });
  });
  getBinaryPromise().then(function (binary) {
    return WebAssembly.instantiate(binary, imports);
  }).then(function (result) {
    var exports = Object.assign({}, result.instance.exports);
    exports.main = WebAssembly.promising(exports.main);
    receiveInstance({ exports: exports });
  }, function (e) {
    vtPage.announce('The game cannot start: ' + e, true);
  });
  return {};
};
