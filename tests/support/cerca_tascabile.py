#!/usr/bin/env python3
"""Opens the pocket catalogue in headless Chromium at a phone's width, types a
search into its box key by key as a user does (a "\\b" in the text is the
Backspace key), and prints as JSON what the page
lists after the last key, with the time each key took to be answered (the
page's search and the layout of its first screenful, measured inside the page)
and the time until its lists were whole (the lines below the fold come after a
frame). Between keys it waits for the whole answer, as a user typing does,
unless --di-corsa: then the keys come as fast as the page takes them.

    cerca_tascabile.py PAGINA TESTO [--larghezza 390] [--schermata FILE.png]
                       [--chromium PERCORSO] [--di-corsa]

Chromium is driven through its DevTools protocol over a pipe
(--remote-debugging-pipe): no network port, nothing but the standard library.
"""
import argparse
import base64
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time


class Chromium:
    def __init__(self, eseguibile, larghezza):
        self.cartella = tempfile.mkdtemp(prefix="tascabile-chromium-")
        leggi_chromium, scrivi_noi = os.pipe()
        leggi_noi, scrivi_chromium = os.pipe()

        def prepara():
            # Through copies: a pipe may already sit on 3 or 4, and dup2 onto
            # itself would leave it closed at exec.
            leggi, scrivi = os.dup(leggi_chromium), os.dup(scrivi_chromium)
            os.dup2(leggi, 3)
            os.dup2(scrivi, 4)

        argomenti = [eseguibile, "--headless", "--remote-debugging-pipe", "--disable-gpu",
                     "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                     "--user-data-dir=" + self.cartella, "--window-size=%d,900" % larghezza]
        if os.geteuid() == 0:
            argomenti.append("--no-sandbox")
        self.processo = subprocess.Popen(argomenti, preexec_fn=prepara, close_fds=False,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(leggi_chromium)
        os.close(scrivi_chromium)
        self.scrivi = scrivi_noi
        self.leggi = leggi_noi
        self.resto = b""
        self.prossimo = 0
        self.sessione = None

    def invia(self, metodo, parametri=None, sessione=True):
        self.prossimo += 1
        messaggio = {"id": self.prossimo, "method": metodo, "params": parametri or {}}
        if sessione and self.sessione:
            messaggio["sessionId"] = self.sessione
        os.write(self.scrivi, json.dumps(messaggio).encode() + b"\0")
        while True:
            risposta = self._messaggio()
            if risposta.get("id") == self.prossimo:
                if "error" in risposta:
                    raise RuntimeError("%s: %s" % (metodo, risposta["error"]))
                return risposta.get("result", {})

    def _messaggio(self):
        while b"\0" not in self.resto:
            parte = os.read(self.leggi, 1 << 16)
            if not parte:
                raise RuntimeError("Chromium si è chiuso")
            self.resto += parte
        testo, self.resto = self.resto.split(b"\0", 1)
        return json.loads(testo)

    def valuta(self, espressione):
        esito = self.invia("Runtime.evaluate", {"expression": espressione, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in esito:
            raise RuntimeError(json.dumps(esito["exceptionDetails"]))
        return esito["result"].get("value")

    def chiudi(self):
        try:
            self.invia("Browser.close", sessione=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.processo.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.processo.kill()
            self.processo.wait()
        shutil.rmtree(self.cartella, ignore_errors=True)


def cerca(pagina, testo, larghezza, schermata, eseguibile, di_corsa=False):
    browser = Chromium(eseguibile, larghezza)
    try:
        bersaglio = browser.invia("Target.createTarget", {"url": "about:blank"}, sessione=False)["targetId"]
        browser.sessione = browser.invia("Target.attachToTarget", {"targetId": bersaglio, "flatten": True},
                                         sessione=False)["sessionId"]
        browser.invia("Emulation.setDeviceMetricsOverride",
                      {"width": larghezza, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        inizio = time.monotonic()
        browser.invia("Page.navigate", {"url": pathlib.Path(pagina).resolve().as_uri()})
        while browser.valuta("document.readyState") != "complete":
            time.sleep(0.02)
        caricata_ms = (time.monotonic() - inizio) * 1000
        # Before the page's own listener (capture on window) and after it (on the
        # box, registered later): the time the page took to answer each key,
        # its lists laid out. Every change of a list, laid out, moves the time
        # at which that key's answer was whole.
        browser.valuta("""window.__tempi=[];window.__interi=[];window.__tasto=-1;
            window.addEventListener('input',function(){window.__t0=performance.now();window.__tasto++},true);
            document.getElementById('cerca').addEventListener('input',function(){
              document.body.getBoundingClientRect();window.__tempi[window.__tasto]=performance.now()-window.__t0});
            var osserva=new MutationObserver(function(){
              document.body.getBoundingClientRect();window.__interi[window.__tasto]=performance.now()-window.__t0});
            ['possedute','cercate'].forEach(function(l){osserva.observe(document.getElementById(l),{childList:true})});
            document.getElementById('cerca').focus();true""")
        # Past the frame after which the page adds the lines below the fold.
        risposta_intera = "new Promise(function(r){requestAnimationFrame(function(){setTimeout(function(){setTimeout(r,0)},0)})})"
        for carattere in testo:
            if carattere == "\b":  # the key that takes back the last character
                tasto = {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8}
                browser.invia("Input.dispatchKeyEvent", dict(tasto, type="rawKeyDown"))
                browser.invia("Input.dispatchKeyEvent", dict(tasto, type="keyUp"))
            else:
                browser.invia("Input.dispatchKeyEvent", {"type": "keyDown", "text": carattere, "key": carattere,
                                                         "unmodifiedText": carattere})
                browser.invia("Input.dispatchKeyEvent", {"type": "keyUp", "key": carattere})
            if not di_corsa:
                browser.valuta(risposta_intera)
        browser.valuta(risposta_intera)
        esito = browser.valuta("""({
            casella: document.getElementById('cerca').value,
            conta: document.getElementById('conta').textContent,
            possedute: Array.from(document.querySelectorAll('#possedute li')).map(function(l){return l.innerText}),
            cercate: Array.from(document.querySelectorAll('#cercate li')).map(function(l){return l.innerText}),
            altre: document.getElementById('altrePossedute').textContent,
            tempi: window.__tempi,
            interi: window.__interi,
            scriptIniettati: document.scripts.length,
            larghezza: document.documentElement.scrollWidth
        })""")
        esito["caricataMs"] = caricata_ms
        # A key that left both lists as they were changed nothing: whole when shown.
        esito["interi"] = [intero if intero is not None else mostrato
                           for mostrato, intero in zip(esito["tempi"], esito["interi"] + [None] * len(esito["tempi"]))]
        if schermata:
            immagine = browser.invia("Page.captureScreenshot", {"format": "png"})["data"]
            pathlib.Path(schermata).write_bytes(base64.b64decode(immagine))
        return esito
    finally:
        browser.chiudi()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pagina")
    parser.add_argument("testo")
    parser.add_argument("--larghezza", type=int, default=390)
    parser.add_argument("--schermata")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--di-corsa", action="store_true")
    argomenti = parser.parse_args()
    print(json.dumps(cerca(argomenti.pagina, argomenti.testo, argomenti.larghezza, argomenti.schermata,
                           argomenti.chromium, argomenti.di_corsa), ensure_ascii=False))


if __name__ == "__main__":
    sys.exit(main())
