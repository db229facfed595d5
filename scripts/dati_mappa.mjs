// Derives the compact base map that the program compiles in from Natural Earth's
// land and countries (TopoJSON, from the npm package world-atlas): land to
// fill, coastlines and the borders between countries. Europe and the
// Mediterranean come from the 1:10m set, the rest of the world from 1:110m.
// Run by scripts/dati_mappa.sh: node dati_mappa.mjs CARTELLA_PACCHETTI FILE_USCITA
//
// Output, little-endian:
//   "VLMB", u16 version (1), u16 number of layers
//   per layer: u8 kind (0 land rings, 1 coastlines, 2 borders), u32 number of lines,
//   per line: u32 number of points, then lon and lat in 1/10000 of a degree as
//   zigzag varints, the first point whole and each later one as the step from
//   the one before. A land ring is closed: its last point joins its first.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [cartella, uscita] = process.argv.slice(2);
const richiedi = createRequire(join(cartella, 'node_modules', 'x.js'));
const topojson = richiedi('topojson-client');
const leggi = (nome) => JSON.parse(readFileSync(join(cartella, 'node_modules', 'world-atlas', nome), 'utf8'));

// Europe and the Mediterranean in detail: [west, south, east, north].
const EUROPA = [-25, 30, 45, 72];
// The rest of the world as four boxes around it.
const RESTO = [
  [-180, -90, 180, EUROPA[1]],
  [-180, EUROPA[3], 180, 90],
  [-180, EUROPA[1], EUROPA[0], EUROPA[3]],
  [EUROPA[2], EUROPA[1], 180, EUROPA[3]],
];

// Sutherland-Hodgman: the part of a closed ring inside a box.
function ritagliaAnello(anello, [o, s, e, n]) {
  const lati = [
    [(p) => p[0] >= o, (a, b) => intersezioneX(a, b, o)],
    [(p) => p[0] <= e, (a, b) => intersezioneX(a, b, e)],
    [(p) => p[1] >= s, (a, b) => intersezioneY(a, b, s)],
    [(p) => p[1] <= n, (a, b) => intersezioneY(a, b, n)],
  ];
  let punti = anello;
  for (const [dentro, incrocio] of lati) {
    if (punti.length === 0) break;
    const fuori = [];
    for (let i = 0; i < punti.length; i++) {
      const a = punti[(i + punti.length - 1) % punti.length];
      const b = punti[i];
      if (dentro(b)) {
        if (!dentro(a)) fuori.push(incrocio(a, b));
        fuori.push(b);
      } else if (dentro(a)) {
        fuori.push(incrocio(a, b));
      }
    }
    punti = fuori;
  }
  return punti;
}

function intersezioneX(a, b, x) {
  const t = (x - a[0]) / (b[0] - a[0]);
  return [x, a[1] + t * (b[1] - a[1])];
}

function intersezioneY(a, b, y) {
  const t = (y - a[1]) / (b[1] - a[1]);
  return [a[0] + t * (b[0] - a[0]), y];
}

// Liang-Barsky on each segment: the pieces of an open line inside a box.
function ritagliaLinea(linea, [o, s, e, n]) {
  const pezzi = [];
  let corrente = [];
  const chiudi = () => {
    if (corrente.length > 1) pezzi.push(corrente);
    corrente = [];
  };
  for (let i = 1; i < linea.length; i++) {
    const [x0, y0] = linea[i - 1];
    const [x1, y1] = linea[i];
    const dx = x1 - x0;
    const dy = y1 - y0;
    let t0 = 0;
    let t1 = 1;
    let vuoto = false;
    for (const [p, q] of [[-dx, x0 - o], [dx, e - x0], [-dy, y0 - s], [dy, n - y0]]) {
      if (p === 0) {
        if (q < 0) vuoto = true;
      } else {
        const r = q / p;
        if (p < 0) t0 = Math.max(t0, r);
        else t1 = Math.min(t1, r);
      }
    }
    if (vuoto || t0 > t1) {
      chiudi();
      continue;
    }
    const a = [x0 + t0 * dx, y0 + t0 * dy];
    const b = [x0 + t1 * dx, y0 + t1 * dy];
    if (corrente.length === 0 || t0 > 0) {
      chiudi();
      corrente.push(a);
    }
    corrente.push(b);
    if (t1 < 1) chiudi();
  }
  chiudi();
  return pezzi;
}

const anelliDi = (geometria) =>
  geometria.type === 'Polygon' ? geometria.coordinates : geometria.coordinates.flat();
const lineeDi = (geometria) =>
  geometria.type === 'LineString' ? [geometria.coordinates] : geometria.coordinates;

function strato(topologia, scatole) {
  const terra = topojson.feature(topologia.terra, topologia.terra.objects.land);
  const geometrie = terra.type === 'FeatureCollection' ? terra.features.map((f) => f.geometry) : [terra.geometry];
  const anelli = [];
  for (const g of geometrie)
    for (const anello of anelliDi(g))
      for (const scatola of scatole) {
        // GeoJSON repeats the first point at the end: the ring is closed without it.
        const ritagliato = ritagliaAnello(anello.slice(0, -1), scatola);
        if (ritagliato.length >= 3) anelli.push(ritagliato);
      }
  const coste = [];
  for (const linea of lineeDi(topojson.mesh(topologia.terra, topologia.terra.objects.land)))
    for (const scatola of scatole) coste.push(...ritagliaLinea(linea, scatola));
  const paesi = topologia.paesi;
  const confini = [];
  for (const linea of lineeDi(topojson.mesh(paesi, paesi.objects.countries, (a, b) => a !== b)))
    for (const scatola of scatole) confini.push(...ritagliaLinea(linea, scatola));
  return { anelli, coste, confini };
}

const dettaglio = strato({ terra: leggi('land-10m.json'), paesi: leggi('countries-10m.json') }, [EUROPA]);
const mondo = strato({ terra: leggi('land-110m.json'), paesi: leggi('countries-110m.json') }, RESTO);

// Points in 1/10000 of a degree, without repeats.
function quantizza(linea, chiusa) {
  const punti = [];
  for (const [x, y] of linea) {
    const p = [Math.round(x * 1e4), Math.round(y * 1e4)];
    const u = punti[punti.length - 1];
    if (!u || u[0] !== p[0] || u[1] !== p[1]) punti.push(p);
  }
  if (chiusa && punti.length > 1) {
    const [a, z] = [punti[0], punti[punti.length - 1]];
    if (a[0] === z[0] && a[1] === z[1]) punti.pop();
  }
  return punti.length >= (chiusa ? 3 : 2) ? punti : null;
}

const byte = [];
const u8 = (v) => byte.push(v & 0xff);
const u16 = (v) => { u8(v); u8(v >>> 8); };
const u32 = (v) => { u16(v & 0xffff); u16(v >>> 16); };
function varint(v) {
  let z = v >= 0 ? v * 2 : -v * 2 - 1;
  while (z >= 0x80) {
    u8((z % 0x80) | 0x80);
    z = Math.floor(z / 0x80);
  }
  u8(z);
}

for (const c of 'VLMB') u8(c.charCodeAt(0));
u16(1);
u16(3);
const strati = [
  [0, [...dettaglio.anelli, ...mondo.anelli], true],
  [1, [...dettaglio.coste, ...mondo.coste], false],
  [2, [...dettaglio.confini, ...mondo.confini], false],
];
const conteggi = [];
for (const [tipo, linee, chiuse] of strati) {
  const buone = linee.map((l) => quantizza(l, chiuse)).filter((l) => l);
  u8(tipo);
  u32(buone.length);
  let punti = 0;
  for (const linea of buone) {
    u32(linea.length);
    let [px, py] = [0, 0];
    for (const [x, y] of linea) {
      varint(x - px);
      varint(y - py);
      [px, py] = [x, y];
    }
    punti += linea.length;
  }
  conteggi.push(`${['terra', 'coste', 'confini'][tipo]}: ${buone.length} linee, ${punti} punti`);
}
writeFileSync(uscita, Buffer.from(byte));
console.log(conteggi.join('; ') + `; ${byte.length} byte`);
