#!/usr/bin/env node
// The NC checker fails the programs it is there to catch: a program that
// passes against its CL file is spoilt one way at a time, and each spoilt
// program must fail with the reason named. Run by ctest (nc_check_faults).
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { compare } = require('./check.js');

// A path with a tool change, spindle, coolant, a rapid, a feed move, an arc
// and a drill cycle, and the program a control runs for it.
const CL = `$$CLSF/DECIMALS,4,CLTYPE,0
UNITS/MM
TOOL PATH/POCKET,TOOL,MILL_D10
LOAD/TOOL,1
SPINDL/1000.0000,RPM,CLW
COOLNT/FLOOD
RAPID
GOTO/0.0000,0.0000,10.0000
FEDRAT/MMPM,100.0000
GOTO/10.0000,0.0000,10.0000
CIRCLE/10.0000,5.0000,10.0000,0.0000,0.0000,1.0000,5.0000
GOTO/15.0000,5.0000,10.0000
CYCLE/DRILL,5.0000,MMPM,50.0000,RAPTO,2.0000
GOTO/20.0000,20.0000,0.0000
CYCLE/OFF
END-OF-PATH
`;

const PROGRAM = `%
G21 G90 G17 G40 G49 G80 G94
T1 M06
S1000 M03
M08
G00 X0.000 Y0.000 Z10.000
F100.000
G01 X10.000 Y0.000 Z10.000
G03 X15.000 Y5.000 Z10.000 I0.000 J5.000
G98 G81 X20.000 Y20.000 Z-5.000 R2.000 F50.000
G80
M09
M05
M30
%
`;

// The same program in inches.
const INCH_PROGRAM = `%
N10 G20 G90 G17 G40 G49 G80 G94
N20 T1 M06
N30 S1000 M03
N40 M08
N50 G00 X0.0000 Y0.0000 Z0.3937
N60 F3.9370
N70 G01 X0.3937 Y0.0000 Z0.3937
N80 G03 X0.5906 Y0.1969 Z0.3937 I0.0000 J0.1969
N90 G98 G81 X0.7874 Y0.7874 Z-0.1969 R0.0787 F1.9685
N100 G80
N110 M09
N120 M05
N130 M30
%
`;

// Each fault: how the program is spoilt and what the checker must say.
const FAULTS = [
  ['no units', (p) => p.replace('G21 ', ''), 'before the program states its units (G20 or G21)'],
  ['no absolute mode', (p) => p.replace('G90 ', ''), 'before the program states absolute mode (G90)'],
  ['no feed in force', (p) => p.replace('F100.000\n', ''), 'G1 with no feed in force'],
  ['a feed of 0', (p) => p.replace('F100.000', 'F0'), 'G1 with no feed in force'],
  ['the spindle never started', (p) => p.replace('S1000 M03\n', ''), 'G1 cuts with the spindle stopped'],
  ['the spindle turning the other way', (p) => p.replace('M03', 'M04'), 'spindle S1000 M04'],
  ['no coolant', (p) => p.replace('M08\n', ''), 'coolant off'],
  ['no tool change', (p) => p.replace('T1 M06\n', ''), 'tool null in the spindle'],
  ['an arc lost', (p) => p.replace(/G03 .*\n/, ''), 'has no move in the program'],
  ['an arc as a straight move', (p) => p.replace('G03 X15.000 Y5.000 Z10.000 I0.000 J5.000', 'G01 X15.000 Y5.000 Z10.000'),
   'G1 where'],
  ['an arc centre given absolute', (p) => p.replace('I0.000 J5.000', 'I10.000 J5.000'), 'arc centre'],
  ['an arc turning the wrong way', (p) => p.replace('G03', 'G02'), 'G2 where'],
  ['a drill cycle as a feed move to the hole top', (p) => p.replace(/G98 G81 .*\n/, 'G01 X20.000 Y20.000 Z0.000\n'),
   'G1 where'],
  ['a drill cycle to the wrong depth', (p) => p.replace('Z-5.000', 'Z0.000'), 'ends at 20.0000,20.0000,0.0000'],
  ['a drill cycle with the wrong rapid plane', (p) => p.replace('R2.000', 'R5.000'), 'rapid plane 5'],
  ['millimetre numbers under G20', (p) => p.replace('G21', 'G20'), 'ends at'],
  ['a block with a stray character', (p) => p.replace('M09', 'M09 ?!'), 'is no block of words'],
  ['a word without its number', (p) => p.replace('G01 X10.000 Y0.000', 'G01 X10.000 Y'), 'is no block of words'],
  ['no M30', (p) => p.replace('M30\n', ''), 'does not end with M30'],
  ['no closing %', (p) => p.replace(/M30\n%\n$/, 'M30\n'), 'does not end with "%"'],
  ['a move the CL file does not have', (p) => p.replace('G80\n', 'G80\nG00 X0.000 Y0.000 Z50.000\n'),
   'a G0 move the CL file does not have'],
];

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nc_check_'));
let failures = 0;
try {
  const clFile = path.join(dir, 'path.cls');
  fs.writeFileSync(clFile, CL);
  const check = (name, program) => {
    const file = path.join(dir, `${name.replace(/\W+/g, '_')}.nc`);
    fs.writeFileSync(file, program);
    return compare(clFile, file).problems;
  };
  const cases = [
    ['the sound metric program passes', () => assert.deepStrictEqual(check('metric', PROGRAM), [])],
    ['the sound inch program passes', () => assert.deepStrictEqual(check('inch', INCH_PROGRAM), [])],
    ...FAULTS.map(([name, spoil, reason]) => [`${name} fails`, () => {
      const spoilt = spoil(PROGRAM);
      assert.notStrictEqual(spoilt, PROGRAM, 'the fault changes the program');
      const problems = check(name, spoilt);
      assert.ok(problems.some((p) => p.includes(reason)), `expected "${reason}" among:\n  ${problems.join('\n  ')}`);
    }]),
  ];
  for (const [name, run] of cases) {
    try {
      run();
      console.log(`ok ${name}`);
    } catch (e) {
      ++failures;
      console.log(`FAILED ${name}: ${e.message}`);
    }
  }
} finally {
  fs.rmSync(dir, { recursive: true, force: true });
}
console.log(failures ? `${failures} failed` : 'all passed');
process.exitCode = failures ? 1 : 0;
