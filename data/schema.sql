-- Schema of the control database. Column types: TEXT, INTEGER (16-bit), LONG,
-- BOOLEAN (stored 1/0), DATE (stored YYYY-MM-DD), DOUBLE and SINGLE.
-- Rows live in one tab-separated file per table beside this one.

-- Settings record, plain form. Columns are also addressed by position (0-based),
-- so their order is part of the format.
CREATE TABLE INIFile (
  ID INTEGER PRIMARY KEY,
  ProgramName TEXT,
  Description TEXT,
  Version TEXT,
  FYStartMonth INTEGER,
  UpdateAppDir TEXT,
  ProviderIndex INTEGER,
  dbConnect TEXT,
  Opt0 BOOLEAN,
  Opt1 BOOLEAN,
  Opt2 BOOLEAN,
  Opt3 BOOLEAN,
  Spare12 TEXT,
  Website TEXT,
  WebName TEXT,
  TechSupportEmail TEXT,
  MDACVersion TEXT,
  "Interval" INTEGER,
  LastDate DATE,
  IsServerProduct BOOLEAN,
  MaxUsers INTEGER,
  UOpt0 BOOLEAN,
  UOpt1 BOOLEAN,
  UOpt2 BOOLEAN,
  UOpt3 BOOLEAN,
  UField0 TEXT,
  UField1 TEXT,
  UField2 TEXT,
  UField3 TEXT,
  Spare29 TEXT,
  Spare30 TEXT,
  ProductWebPage TEXT,
  WebSite2 TEXT,
  WebName2 TEXT,
  ProductFamily TEXT
);

-- Buttons of a window built from the catalogue (the main menu).
CREATE TABLE Buttons (
  ID INTEGER PRIMARY KEY,
  FormName TEXT NOT NULL,
  IsActive BOOLEAN NOT NULL DEFAULT 0,
  "Index" INTEGER NOT NULL,
  ButtonCaption TEXT,
  Description TEXT,
  ToolTipText TEXT
);

-- Per-window field rules: enabling, colours, help topics, tool tips, validation.
CREATE TABLE FormFieldsDisabled (
  ID INTEGER PRIMARY KEY,
  FormName TEXT NOT NULL,
  FieldName TEXT NOT NULL,
  DisableOn INTEGER,
  TabNumber INTEGER,
  FieldSize INTEGER,
  FieldSequence DOUBLE,
  Description TEXT,
  HelpContextID INTEGER,
  ToolTipText TEXT
);

-- Standard resistor values, ohms.
CREATE TABLE Resistors (
  ID INTEGER PRIMARY KEY,
  "Value" DOUBLE NOT NULL
);

-- Standard capacitor values, microfarads, with the kinds each is made in.
CREATE TABLE Capacitors (
  ID INTEGER PRIMARY KEY,
  "Value" DOUBLE NOT NULL,
  Electrolytic BOOLEAN NOT NULL DEFAULT 0,
  Ceramic BOOLEAN NOT NULL DEFAULT 0,
  Polypropylene BOOLEAN NOT NULL DEFAULT 0
);

-- Standard resistor power ratings, watts.
CREATE TABLE Wattage (
  ID INTEGER PRIMARY KEY,
  "Value" DOUBLE NOT NULL,
  Description TEXT
);

-- Pin descriptions of component cases; a Null pin does not exist.
CREATE TABLE CaseStyles (
  ID INTEGER PRIMARY KEY,
  "Case" TEXT NOT NULL,
  Style INTEGER NOT NULL,
  Pin1 TEXT, Pin2 TEXT, Pin3 TEXT, Pin4 TEXT,
  Pin5 TEXT, Pin6 TEXT, Pin7 TEXT, Pin8 TEXT
);

-- LED models.
CREATE TABLE LEDs (
  ID INTEGER PRIMARY KEY,
  Description TEXT,
  color TEXT,
  Volts DOUBLE,
  Amps DOUBLE,
  mcd DOUBLE,
  MFG TEXT,
  ModelNo TEXT,
  Schematic TEXT,
  "Case" TEXT,
  CaseStyle INTEGER,
  WebDataSheet TEXT
);

-- Rectifier arrangements of unregulated power supplies.
CREATE TABLE PowerSupplies (
  ID INTEGER PRIMARY KEY,
  Description TEXT,
  Schematic TEXT,
  DiodeCount INTEGER,
  CapacitorCount INTEGER,
  RMSMultiplier SINGLE,
  VoltageDivisor INTEGER,
  DiodeMultiplier INTEGER,
  CurrentDivisor SINGLE
);

-- Three-terminal regulator models. Voltages in volts, MA in milliamperes,
-- R1Value in ohms. "Iadj(R2)" is the drop the adjust-pin current of an
-- adjustable model makes across R2, in millivolts (about 100 for a 317: 50 uA
-- through some 2 kOhm); divided by 1000 it is the volts it adds to the output. Dropout is the least input-output difference
-- in volts and C2Value the output capacitor in microfarads the maker asks for;
-- Null means 2.5 V and 1.0 uF.
CREATE TABLE Regulators (
  ID INTEGER PRIMARY KEY,
  Model TEXT,
  Description TEXT,
  IsVariableVoltage BOOLEAN NOT NULL DEFAULT 0,
  IsNegativeRegulator BOOLEAN NOT NULL DEFAULT 0,
  Volts DOUBLE,
  MinVout DOUBLE,
  MaxVout DOUBLE,
  MaxVin DOUBLE,
  MA DOUBLE,
  "Case" TEXT,
  CaseStyle INTEGER,
  Schematic TEXT,
  WebDataSheet TEXT,
  R1Value DOUBLE,
  "Iadj(R2)" DOUBLE,
  Dropout DOUBLE,
  C2Value DOUBLE
);

-- Limits of the 555 timer calculator (row 1).
CREATE TABLE Timers (
  ID INTEGER PRIMARY KEY,
  RMin DOUBLE,
  RMax DOUBLE,
  DutyMin SINGLE,
  DutyMax SINGLE,
  ToleranceMin SINGLE,
  ToleranceMax SINGLE
);

-- The user's own changes to the parts tables, so that a newer shipped
-- catalogue keeps them: one row per part the user added, changed or removed
-- (Kind "added", "changed" or "removed"; RowID is the part's ID).
CREATE TABLE PartsEdits (
  ID INTEGER PRIMARY KEY,
  TableName TEXT NOT NULL,
  RowID LONG NOT NULL,
  Kind TEXT NOT NULL
);

-- Report catalogue of the report menu.
CREATE TABLE Reports (
  ReportNumber INTEGER PRIMARY KEY,
  ReportName TEXT,
  ReportForm TEXT,
  IsActive BOOLEAN NOT NULL DEFAULT 0,
  UserLevel INTEGER,
  DateRange INTEGER,
  UseStartDate BOOLEAN,
  UseEndDate BOOLEAN
);

-- Database providers offered by the database window.
CREATE TABLE DataProviders (
  ID INTEGER PRIMARY KEY,
  Description TEXT,
  IsSupported BOOLEAN NOT NULL DEFAULT 0,
  ProviderName TEXT
);

-- Indexes for the look-ups: each serves its filter and its order, so a look-up
-- neither reads the whole table nor sorts.
CREATE INDEX ResistorsByValue ON Resistors ("Value");
CREATE INDEX CapacitorsByValue ON Capacitors ("Value");
CREATE INDEX WattageByValue ON Wattage ("Value");
CREATE INDEX ButtonsByForm ON Buttons (FormName, IsActive, "Index");
CREATE INDEX FormFieldsByForm ON FormFieldsDisabled (FormName, FieldSequence);
CREATE INDEX CaseStylesByCase ON CaseStyles ("Case", Style);
CREATE INDEX ReportsByForm ON Reports (ReportForm, IsActive, ReportName);
CREATE INDEX LEDsByDescription ON LEDs (Description);
CREATE INDEX PowerSuppliesByDescription ON PowerSupplies (Description);
CREATE INDEX RegulatorsByModel ON Regulators (Model, Description);
