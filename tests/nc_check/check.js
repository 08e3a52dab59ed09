#!/usr/bin/env node
// Reads NC programs with an independent G-code interpreter (the npm packages
// gcode-parser and gcode-toolpath, pinned in package-lock.json) and compares
// each with the CL file of the same operations:
//
//   node check.js CL_FILE NC_PROGRAM [CL_FILE NC_PROGRAM ...]
//
// A program fails when a block does not parse, it states no units (G20 or
// G21) or no absolute mode (G90) before its first move, it does not end with
// M30 and "%", a feed move (G01, G02, G03, a drill cycle) has no feed in
// force or runs with the spindle stopped, or its moves differ from the CL
// file's: every GOTO (GODLTA resolved, RAPID as G00, a CIRCLE as G02/G03
// with its centre and sense, a GOTO under CYCLE/DRILL or CYCLE/DEEP as a
// G81/G83 to the point less the depth) is one move of the program, in
// order, with the same end point in the program's units (within the CL
// file's four decimals and the program's own precision); the tool, spindle
// speed, coolant and feed the CL file has in force at each move are in
// force in the program too. A CL file's CALL/<macro> reads <macro>.cls
// beside it. Exit status 0 when every program passes, 1 otherwise.
'use strict';

const fs = require('fs');
const path = require('path');
const { parseLine } = require('gcode-parser');
const Toolpath = require('gcode-toolpath');

const MM_PER_INCH = 25.4;

class Failure extends Error {}

// ---- the CL file ---------------------------------------------------------------------

function recordText(line) {
  const tab = line.indexOf('\t');
  if (tab >= 0) return line.slice(tab + 1).trim();
  // A CL file of the converter: its sequence number first.
  const numbered = /^\s*N?\d+ (.*)$/.exec(line);
  return (numbered ? numbered[1] : line).trim();
}

function numbers(values, count, where) {
  const out = values.slice(0, count).map(Number);
  if (out.length < count || out.some((v) => !Number.isFinite(v))) throw new Failure(`${where}: needs ${count} numbers`);
  return out;
}

const FEED_WORDS = { MMPM: ['mm', false], MMPR: ['mm', true], IPM: ['in', false], IPR: ['in', true] };

// The moves of a CL file with what it has in force at each, in the file's units.
function readCl(file) {
  const moves = [];
  let units = 'mm';
  const state = { position: null, rapid: false, circle: null, cycle: null, feed: null, spindle: null, coolant: null, tool: null };
  const feedIn = (value, word) => {
    const [unit, perRev] = FEED_WORDS[word] || [units, word === 'FPR'];
    return { value: unit === units ? value : unit === 'in' ? value * MM_PER_INCH : value / MM_PER_INCH, perRev };
  };
  const readLines = (text, origin, depth) => {
    text.split(/\r?\n/).forEach((line, index) => {
      const where = `${origin}:${index + 1}`;
      const record = recordText(line);
      if (!record || record.startsWith('$$')) return;
      const slash = record.indexOf('/');
      const word = (slash < 0 ? record : record.slice(0, slash)).trim();
      const values = slash < 0 ? [] : record.slice(slash + 1).split(',').map((v) => v.trim());
      switch (word) {
        case 'UNITS': units = values[0] && values[0].startsWith('INCH') ? 'in' : 'mm'; break;
        case 'TOOL PATH': case 'SUBPATH': break;
        case 'END-OF-PATH': state.cycle = null; state.coolant = null; state.spindle = null; break;
        case 'LOAD': state.tool = numbers(values.slice(1), 1, where)[0]; break;
        case 'SPINDL':
          if (values[0] === 'OFF') state.spindle = null;
          else state.spindle = { rpm: values.map(Number).find(Number.isFinite), clockwise: !values.includes('CCLW') };
          break;
        case 'COOLNT': state.coolant = values[0] === 'OFF' ? null : values[0] === 'MIST' ? 'M7' : 'M8'; break;
        case 'FEDRAT': {
          const value = values.map(Number).find(Number.isFinite);
          const unitWord = values.find((v) => !Number.isFinite(Number(v)));
          if (value > 0) state.feed = feedIn(value, unitWord);
          break;
        }
        case 'RAPID': state.rapid = true; break;
        case 'CIRCLE': {
          const c = numbers(values, 7, where);
          state.circle = { centre: c.slice(0, 3), axisZ: c[5], radius: c[6] };
          break;
        }
        case 'CYCLE':
          if (values[0] === 'OFF') { state.cycle = null; break; }
          if (values[0] === 'DRILL' || values[0] === 'DEEP') {
            const depth = numbers(values.slice(1), 1, where)[0];
            const feed = feedIn(numbers(values.slice(3), 1, where)[0], values[2]);
            const at = (key) => { const i = values.indexOf(key); return i > 0 ? Number(values[i + 1]) : 0; };
            state.cycle = { deep: values[0] === 'DEEP', depth, feed, clearance: at('RAPTO'), peck: at('STEP') };
          }
          break;
        case 'CALL': {
          if (depth > 0) throw new Failure(`${where}: a macro calls a macro`);
          const macro = path.join(path.dirname(file), `${values[0]}.cls`);
          readLines(fs.readFileSync(macro, 'utf8'), macro, depth + 1);
          break;
        }
        case 'GOTO': case 'GODLTA': {
          let p = numbers(values, 3, where);
          if (word === 'GODLTA') {
            if (!state.position) throw new Failure(`${where}: GODLTA with no position before it`);
            p = p.map((v, i) => state.position[i] + v);
          }
          const move = { where, record, end: p, tool: state.tool, spindle: state.spindle, coolant: state.coolant };
          if (state.circle) {
            Object.assign(move, { kind: state.circle.axisZ > 0 ? 'G3' : 'G2', centre: state.circle.centre, feed: state.feed });
          } else if (state.cycle) {
            const c = state.cycle;
            Object.assign(move, { kind: c.deep ? 'G83' : 'G81', end: [p[0], p[1], p[2] - c.depth],
                                  rapidTo: p[2] + c.clearance, peck: c.peck, feed: c.feed });
          } else if (state.rapid) {
            move.kind = 'G0';
          } else {
            Object.assign(move, { kind: 'G1', feed: state.feed });
          }
          moves.push(move);
          state.position = p;
          state.rapid = false;
          state.circle = null;
          break;
        }
        default: break;  // records without a move (UDE, TLAXIS, ...) are not compared
      }
    });
  };
  readLines(fs.readFileSync(file, 'utf8'), file, 0);
  return { units, moves };
}

// ---- the NC program ------------------------------------------------------------------

function readNc(file) {
  const text = fs.readFileSync(file, 'utf8');
  const moves = [];
  const problems = [];
  const state = { units: null, absolute: false, feed: null, feedPerRev: false, speed: null, tool: null, nextTool: null,
                  cycle: false, line: 0, ended: false, decimals: 0 };
  const toMm = (v) => (state.units === 'in' ? v * MM_PER_INCH : v);
  const problem = (text) => problems.push(`${file}:${state.line}: ${text}`);
  const record = (kind, modal, end, extra) => {
    if (!state.units) problem('a move before the program states its units (G20 or G21)');
    if (!state.absolute) problem('a move before the program states absolute mode (G90)');
    const feedMove = kind !== 'G0';
    if (feedMove && !(state.feed > 0)) problem(`${kind} with no feed in force`);
    if (feedMove && modal.spindle !== 'M3' && modal.spindle !== 'M4') problem(`${kind} cuts with the spindle stopped`);
    moves.push(Object.assign({ kind, line: state.line, end, feed: state.feed, feedPerRev: state.feedPerRev,
                               spindle: modal.spindle === 'M5' ? null : { rpm: state.speed, clockwise: modal.spindle === 'M3' },
                               coolant: modal.coolant === 'M9' ? null : modal.coolant, tool: state.tool,
                               units: state.units }, extra));
  };
  const interpreter = new Toolpath({
    addLine: (modal, start, end) => record(modal.motion === 'G0' ? 'G0' : 'G1', modal, [end.x, end.y, end.z]),
    addArcCurve: (modal, start, end, centre) => record(modal.motion, modal, [end.x, end.y, end.z],
                                                       { centre: [centre.x, centre.y, centre.z], start: [start.x, start.y, start.z] }),
  });
  // Drill cycles (G81, G83; G98: back to the starting height, or the rapid plane when higher) and G80.
  const cycle = (kind) => (params) => {
    const at = interpreter.getPosition();
    const x = params.X === undefined ? at.x : toMm(params.X);
    const y = params.Y === undefined ? at.y : toMm(params.Y);
    if (params.Z === undefined || params.R === undefined) { problem(`${kind} needs Z and R`); return; }
    const bottom = toMm(params.Z), rapidTo = toMm(params.R);
    if (kind === 'G83' && !(params.Q > 0)) problem('G83 needs a peck Q');
    record(kind, interpreter.getModal(), [x, y, bottom], { rapidTo, peck: params.Q === undefined ? 0 : toMm(params.Q) });
    interpreter.setPosition(x, y, Math.max(at.z, rapidTo));
    state.cycle = true;
  };
  interpreter.handlers.G81 = cycle('G81');
  interpreter.handlers.G83 = cycle('G83');
  interpreter.handlers.G98 = () => {};
  const g80 = interpreter.handlers.G80;
  interpreter.handlers.G80 = (params) => { state.cycle = false; if (g80) g80(params); };
  const lines = text.split(/\r?\n/);
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  lines.forEach((line, index) => {
    state.line = index + 1;
    if (state.ended) { problem('a block after the end of the program'); return; }
    if (line.trim() === '%') { if (index > 0) state.ended = true; return; }
    const parsed = parseLine(line);
    const words = parsed.words || [];
    // Every character outside comments belongs to a word (a letter and its
    // number): the parser itself passes over what it cannot read.
    const bare = line.replace(/\([^)]*\)/g, '').replace(/;.*$/, '').replace(/\s+/g, '');
    if (!/^([A-Za-z][+-]?(\d+\.?\d*|\.\d+))*$/.test(bare)) { problem(`"${line}" is no block of words`); return; }
    // The precision of the program's coordinates: the most decimals written.
    for (const m of line.matchAll(/[XYZIJKR]-?\d*\.(\d+)/g)) state.decimals = Math.max(state.decimals, m[1].length);
    for (const [letter, value] of words) {
      if (!/^[A-Z]$/.test(letter) || !Number.isFinite(value)) problem(`"${letter}${value}" is no word`);
      if (letter === 'G' && value === 20) state.units = 'in';
      if (letter === 'G' && value === 21) state.units = 'mm';
      if (letter === 'G' && value === 90) state.absolute = true;
      if (letter === 'G' && value === 91) state.absolute = false;
      if (letter === 'G' && value === 95) state.feedPerRev = true;
      if (letter === 'G' && value === 94) state.feedPerRev = false;
      if (letter === 'F') state.feed = value;
      if (letter === 'S') state.speed = value;
      if (letter === 'T') state.nextTool = value;
      if (letter === 'M' && value === 6) state.tool = state.nextTool;
    }
    const motion = words.find(([l, v]) => l === 'G' && [0, 1, 2, 3, 81, 83].includes(v));
    if (state.cycle && !motion && words.some(([l]) => 'XYZ'.includes(l)))
      problem('a drill cycle repeated without its G word is not checked');
    if (words.some(([l, v]) => l === 'M' && v === 30)) state.m30 = true;
    interpreter.loadFromStringSync(line);
  });
  if (!state.m30) problems.push(`${file}: the program does not end with M30`);
  if (!state.ended) problems.push(`${file}: the program does not end with "%"`);
  // Positions back in the program's units.
  const fromMm = (v) => (state.units === 'in' ? v / MM_PER_INCH : v);
  for (const m of moves) {
    m.end = m.end.map(fromMm);
    if (m.centre) { m.centre = m.centre.map(fromMm); m.start = m.start.map(fromMm); }
    if (m.rapidTo !== undefined) { m.rapidTo = fromMm(m.rapidTo); m.peck = fromMm(m.peck); }
  }
  return { units: state.units, moves, problems, decimals: state.decimals };
}

// ---- comparing -----------------------------------------------------------------------

function compare(clFile, ncFile) {
  const cl = readCl(clFile);
  const nc = readNc(ncFile);
  const problems = nc.problems.slice();
  const units = nc.units || 'mm';
  const factor = cl.units === units ? 1 : units === 'in' ? 1 / MM_PER_INCH : MM_PER_INCH;
  // Within the CL file's four decimals and the program's own precision.
  const tolerance = Math.max(units === 'in' ? 0.0002 : 0.002, nc.decimals > 0 ? 10 ** -nc.decimals : 0);
  const length = (v) => v * factor;
  const near = (a, b, tol = tolerance) => Math.abs(a - b) <= tol;
  const text = (p) => p.map((v) => v.toFixed(4)).join(',');
  const count = Math.max(cl.moves.length, nc.moves.length);
  for (let i = 0; i < count && problems.length < 20; ++i) {
    const want = cl.moves[i], got = nc.moves[i];
    if (!got) { problems.push(`${want.where}: "${want.record}" has no move in the program`); continue; }
    const at = `${ncFile}:${got.line}`;
    if (!want) { problems.push(`${at}: a ${got.kind} move the CL file does not have`); continue; }
    const end = want.end.map(length);
    if (want.kind !== got.kind) problems.push(`${at}: ${got.kind} where ${want.where} "${want.record}" is ${want.kind}`);
    if (!end.every((v, k) => near(v, got.end[k])))
      problems.push(`${at}: ends at ${text(got.end)}, ${want.where} "${want.record}" at ${text(end)}`);
    if (want.centre) {
      const centre = want.centre.map(length);
      if (!got.centre || !near(centre[0], got.centre[0]) || !near(centre[1], got.centre[1]))
        problems.push(`${at}: arc centre ${got.centre ? text(got.centre) : 'none'}, ${want.where} gives ${text(centre)}`);
      else {
        const r0 = Math.hypot(got.start[0] - got.centre[0], got.start[1] - got.centre[1]);
        const r1 = Math.hypot(got.end[0] - got.centre[0], got.end[1] - got.centre[1]);
        if (!near(r0, r1, 2 * tolerance)) problems.push(`${at}: the arc's start and end lie ${r0} and ${r1} from its centre`);
      }
    }
    if (want.rapidTo !== undefined && !near(length(want.rapidTo), got.rapidTo))
      problems.push(`${at}: rapid plane ${got.rapidTo}, ${want.where} gives ${length(want.rapidTo)}`);
    if (want.kind === 'G83' && !near(length(want.peck), got.peck)) problems.push(`${at}: peck ${got.peck}, ${want.where} gives ${length(want.peck)}`);
    if (want.feed && got.kind !== 'G0') {
      const feed = length(want.feed.value);
      if (!(Math.abs(feed - got.feed) <= 0.01 * feed + 0.01)) problems.push(`${at}: feed ${got.feed} in force, ${want.where} has ${feed}`);
      if (want.feed.perRev !== got.feedPerRev) problems.push(`${at}: feed per ${got.feedPerRev ? 'revolution' : 'minute'}, the CL file's is not`);
    }
    if (want.tool !== null && want.tool !== got.tool) problems.push(`${at}: tool ${got.tool} in the spindle, ${want.where} has loaded ${want.tool}`);
    if (want.spindle) {
      if (!got.spindle || got.spindle.rpm !== want.spindle.rpm || got.spindle.clockwise !== want.spindle.clockwise)
        problems.push(`${at}: spindle ${got.spindle ? `S${got.spindle.rpm} ${got.spindle.clockwise ? 'M03' : 'M04'}` : 'stopped'}, ` +
                      `${want.where} has ${want.spindle.rpm} rpm ${want.spindle.clockwise ? 'CLW' : 'CCLW'}`);
    }
    if ((want.coolant || null) !== (got.coolant || null))
      problems.push(`${at}: coolant ${got.coolant || 'off'}, ${want.where} has ${want.coolant || 'none'}`);
  }
  return { problems, moves: nc.moves.length, units };
}

function main(args) {
  if (args.length === 0 || args.length % 2 !== 0) {
    console.error('usage: node check.js CL_FILE NC_PROGRAM [CL_FILE NC_PROGRAM ...]');
    return 2;
  }
  let failed = 0;
  for (let i = 0; i < args.length; i += 2) {
    let result;
    try {
      result = compare(args[i], args[i + 1]);
    } catch (e) {
      result = { problems: [`${e instanceof Failure ? '' : 'cannot be read: '}${e.message}`] };
    }
    if (result.problems.length) {
      ++failed;
      console.log(`FAILED ${args[i + 1]} against ${args[i]}:`);
      for (const p of result.problems) console.log(`  ${p}`);
    } else {
      console.log(`ok ${args[i + 1]}: ${result.moves} moves in ${result.units === 'in' ? 'inches' : 'millimetres'} match ${args[i]}`);
    }
  }
  console.log(`${args.length / 2 - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

module.exports = { compare };

if (require.main === module) process.exitCode = main(process.argv.slice(2));
