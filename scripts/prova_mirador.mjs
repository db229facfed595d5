// Drives headless Chromium on the Mirador page of scripts/prova_mirador.sh:
// waits until the viewer has fetched a card's manifest and painted its front
// and back, then saves the screenshot. Fails when a manifest or a picture is
// not fetched, or the viewer shows an error.
//   node prova_mirador.mjs PAGE GALLERY_ADDRESS SCREENSHOT
import { createRequire } from 'node:module';

const require = createRequire(process.env.MIRADOR_MODULI + '/');
const { chromium } = require('playwright-core');
const [pagina, indirizzo, schermata] = process.argv.slice(2);

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 900 } });
  const ricevuti = new Map();
  page.on('response', (r) => ricevuti.set(r.url(), r.status()));
  const errori = [];
  page.on('pageerror', (e) => errori.push(String(e)));
  await page.goto(`${pagina}?galleria=${encodeURIComponent(indirizzo)}`);
  await page.waitForFunction(() => window.manifestoScelto !== undefined, null, { timeout: 30000 });
  const manifesto = await page.evaluate(() => window.manifestoScelto);
  const lati = ['fronte', 'retro'];
  const fotoDi = (lato) => [...ricevuti.keys()].find((u) => u.startsWith(indirizzo + 'foto/') && u.endsWith(`-${lato}.jpg`));
  const inizio = Date.now();
  while (lati.some((l) => !fotoDi(l)) && Date.now() - inizio < 60000)
    await page.waitForTimeout(250);
  // OpenSeadragon draws into a canvas per window once the picture is in.
  await page.waitForFunction(() => document.querySelectorAll('.openseadragon-canvas canvas').length >= 2, null,
    { timeout: 30000 });
  await page.waitForTimeout(3000);
  await page.screenshot({ path: schermata });

  const guasti = [];
  if (ricevuti.get(manifesto) !== 200) guasti.push(`manifest ${manifesto}: ${ricevuti.get(manifesto)}`);
  for (const lato of lati) {
    const url = fotoDi(lato);
    if (!url || ricevuti.get(url) !== 200) guasti.push(`picture of the ${lato}: ${url} ${ricevuti.get(url)}`);
  }
  const testo = await page.evaluate(() => document.body.innerText);
  if (/error|errore/i.test(testo)) guasti.push('the viewer shows an error: ' + testo.slice(0, 300));
  guasti.push(...errori);
  const titoli = await page.$$eval('h2, [role="heading"]', (e) => e.map((x) => x.textContent.trim()).filter(Boolean));
  console.log(`manifest: ${manifesto}`);
  console.log(`pictures: ${lati.map(fotoDi).join(', ')}`);
  console.log(`window titles: ${[...new Set(titoli)].join(' | ')}`);
  console.log(`screenshot: ${schermata}`);
  if (guasti.length) {
    console.error('FAILED:\n' + guasti.join('\n'));
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
