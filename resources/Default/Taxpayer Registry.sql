-- The sample taxpayer registry that the database search of the taxpayer
-- window looks in ("Taxpayer Registry.dbi"). The build makes
-- "Taxpayer Registry.db" of it with the sqlite3 program.
-- Everything here is invented: the businesses, people, addresses, telephone
-- numbers (555-01xx), e-mail addresses (.example) and identification numbers
-- (FEINs beginning "00", which are never issued). "SS" is the code of the
-- fictional sample state.
BEGIN TRANSACTION;
CREATE TABLE Taxpayers (
    TaxpayerID TEXT PRIMARY KEY,
    FEIN       TEXT,
    LegalName  TEXT NOT NULL,
    DBA        TEXT,
    Address1   TEXT,
    City       TEXT,
    State      TEXT,
    Zip        TEXT,
    Contact    TEXT,
    Title      TEXT,
    Phone      TEXT,
    Fax        TEXT,
    Email      TEXT
);
INSERT INTO Taxpayers VALUES ('4100-382719', '00-4817305', 'Lakeshore Hospitality Group LLC', 'Lake Shore Inn', 'PO Box 418', 'Port Halden', 'SS', '00417', 'Renée Castellane', 'Controller', '(555) 555-0142', '(555) 555-0143', 'r.castellane@lakeshore-hospitality.example');
INSERT INTO Taxpayers VALUES ('4100-519046', '00-6290154', 'Prairie Hardware & Supply, Inc.', 'Prairie Hardware', '315 Mill Street', 'Tarrow', 'SS', '00468', 'Walt Brönnimann', 'President', '(555) 555-0121', '(555) 555-0122', 'walt@prairiehardware.example');
INSERT INTO Taxpayers VALUES ('4100-104233', '00-1187420', 'O''Brien Plumbing & Heating LLC', 'O''Brien Plumbing', '48 Canal Street', 'Riverton', 'SS', '00452', 'Maeve O''Brien', 'Owner', '(555) 555-0101', NULL, 'maeve@obrienplumbing.example');
INSERT INTO Taxpayers VALUES ('4100-104287', '00-2290318', 'Obrecht Tool & Die Co.', 'Obrecht Tool', '2210 Foundry Road', 'Millbrook', 'SS', '00433', 'Lukas Obrecht', 'President', '(555) 555-0102', '(555) 555-0103', 'lukas@obrechttool.example');
INSERT INTO Taxpayers VALUES ('4100-110952', '00-3318275', 'Ashgrove Farm Equipment Inc.', 'Ashgrove Tractor', '9 County Road 12', 'Port Halden', 'SS', '00418', 'Dana Whitcombe', 'Controller', '(555) 555-0104', '(555) 555-0105', 'dwhitcombe@ashgrovetractor.example');
INSERT INTO Taxpayers VALUES ('4100-118406', '00-4402961', 'Bellmere Bakery Cooperative', 'Bellmere Bakery', '77 Market Square', 'Bellmere', 'SS', '00421', 'Ines Calloway', 'Manager', '(555) 555-0106', NULL, 'orders@bellmerebakery.example');
INSERT INTO Taxpayers VALUES ('4100-125570', '00-5519047', 'Kestrel Falls Outfitters LLC', 'Kestrel Outdoor', '3 Falls Road', 'Kestrel Falls', 'SS', '00427', 'Tom Achterberg', 'Member', '(555) 555-0107', '(555) 555-0108', 'tom@kestreloutdoor.example');
INSERT INTO Taxpayers VALUES ('4100-131814', '00-6627583', 'Millbrook Auto Parts Inc.', 'Millbrook Auto Parts', '1402 Route 9', 'Millbrook', 'SS', '00434', 'Gloria Paz', 'Office Manager', '(555) 555-0109', '(555) 555-0110', 'gpaz@millbrookauto.example');
INSERT INTO Taxpayers VALUES ('4100-138271', '00-7731402', 'Oakhurst Medical Supply Corp.', NULL, '600 Elm Avenue', 'Oakhurst', 'SS', '00441', 'Dr. Nadia Petrov', 'Chief Financial Officer', '(555) 555-0111', '(555) 555-0112', NULL);
INSERT INTO Taxpayers VALUES ('4100-142093', '00-8846129', '100% Natural Foods Co-op', 'Natural Foods Market', '25 Grange Street', 'Riverton', 'SS', '00453', 'Priya Raman', 'General Manager', '(555) 555-0113', NULL, 'priya@naturalfoods.example');
INSERT INTO Taxpayers VALUES ('4100-149650', '00-9950836', 'Riverton Printing & Sign Co.', 'Riverton Print', '14 Press Lane', 'Riverton', 'SS', '00454', 'Hal Jespersen', 'Owner', '(555) 555-0114', '(555) 555-0115', 'hal@rivertonprint.example');
INSERT INTO Taxpayers VALUES ('4100-153308', '00-1062741', 'Tarrow Lumber Company', 'Tarrow Lumber', '1 Sawmill Road', 'Tarrow', 'SS', '00469', 'Bea Lindqvist', 'Treasurer', '(555) 555-0116', '(555) 555-0117', 'bea@tarrowlumber.example');
INSERT INTO Taxpayers VALUES ('4100-160725', '00-2176354', 'Harbor Light Restaurant Group LLC', 'The Harbor Light', '1310 Harbor Drive', 'Port Halden', 'SS', '00417', 'Marco Bellandi', 'Managing Member', '(555) 555-0118', NULL, 'marco@harborlight.example');
INSERT INTO Taxpayers VALUES ('4100-167389', '00-3281967', 'Dunwell Equipment Rental Inc.', 'Dunwell Rentals', '88 Quarry Road', 'Bellmere', 'SS', '00422', 'Sam Okafor', 'Controller', '(555) 555-0119', '(555) 555-0120', 'sokafor@dunwellrentals.example');
INSERT INTO Taxpayers VALUES ('4100-171046', '00-4395580', 'Eastfold Veterinary Clinic PC', 'Eastfold Vet', '402 Pasture Lane', 'Millbrook', 'SS', '00435', 'Dr. Ruth Abernathy', 'President', '(555) 555-0123', '(555) 555-0124', 'office@eastfoldvet.example');
INSERT INTO Taxpayers VALUES ('4100-178512', '00-5408193', 'Corran Valley Winery LLC', 'Corran Valley Cellars', '5 Vineyard Road', 'Kestrel Falls', 'SS', '00428', 'Élodie Marchetti', 'Winemaker', '(555) 555-0125', NULL, 'elodie@corranvalley.example');
INSERT INTO Taxpayers VALUES ('4100-182977', '00-6512806', 'Oberlin & Sons Roofing Inc.', 'Oberlin Roofing', '730 Ridge Street', 'Oakhurst', 'SS', '00442', 'Carl Oberlin', 'Vice President', '(555) 555-0126', '(555) 555-0127', 'carl@oberlinroofing.example');
INSERT INTO Taxpayers VALUES ('4100-189430', '00-7625419', 'Lakeshore Marine Supply Co.', 'Lakeshore Marine', '12 Dock Street', 'Port Halden', 'SS', '00419', 'Jenna Fairweather', 'Bookkeeper', '(555) 555-0128', '(555) 555-0129', 'jenna@lakeshoremarine.example');
INSERT INTO Taxpayers VALUES ('4100-193896', '00-8739032', 'Prairie Rose Florist', NULL, '61 Main Street', 'Tarrow', 'SS', '00468', 'Rosa Delgado', 'Owner', '(555) 555-0130', NULL, 'rosa@prairierose.example');
INSERT INTO Taxpayers VALUES ('4100-200351', '00-9842645', 'Bellmere Cinema Partners LP', 'Bellmere Bijou', '9 Theater Row', 'Bellmere', 'SS', '00421', 'Owen Hartigan', 'General Partner', '(555) 555-0131', '(555) 555-0132', 'owen@bellmerebijou.example');
INSERT INTO Taxpayers VALUES ('4100-207818', '00-1955258', 'Riverbend Pharmacy Inc.', 'Riverbend Drug', '200 Bridge Street', 'Riverton', 'SS', '00452', 'Amir Haddad', 'Pharmacist in Charge', '(555) 555-0133', '(555) 555-0134', 'amir@riverbenddrug.example');
INSERT INTO Taxpayers VALUES ('4100-214275', '00-2068871', 'Kestrel Falls Ski Lodge Corp.', 'Kestrel Lodge', '1 Summit Way', 'Kestrel Falls', 'SS', '00429', 'Freya Solberg', 'Controller', '(555) 555-0135', '(555) 555-0136', 'freya@kestrellodge.example');
INSERT INTO Taxpayers VALUES ('4100-221730', '00-3172484', 'Millbrook Office Furniture LLC', 'Millbrook Office', '55 Commerce Park', 'Millbrook', 'SS', '00433', 'Derek Thorne', 'Member', '(555) 555-0137', '(555) 555-0138', 'derek@millbrookoffice.example');
INSERT INTO Taxpayers VALUES ('4100-228197', '00-4286097', 'Oakhurst Electric Contractors Inc.', 'Oakhurst Electric', '310 Spark Road', 'Oakhurst', 'SS', '00443', 'Lena Vasquez', 'Office Manager', '(555) 555-0139', '(555) 555-0140', 'lena@oakhurstelectric.example');
INSERT INTO Taxpayers VALUES ('4100-232654', '00-5390610', 'Tarrow Grain Elevator Co-op', 'Tarrow Grain', '2 Railway Avenue', 'Tarrow', 'SS', '00469', 'Gus Pettersen', 'General Manager', '(555) 555-0141', NULL, 'gus@tarrowgrain.example');
INSERT INTO Taxpayers VALUES ('4100-239110', '00-6403223', 'Port Halden Fish Market LLC', 'Halden Fish Market', '4 Wharf Street', 'Port Halden', 'SS', '00418', 'Kenji Mori', 'Owner', '(555) 555-0144', '(555) 555-0145', 'kenji@haldenfish.example');
INSERT INTO Taxpayers VALUES ('4100-243577', '00-7517836', 'Dunwell Sand & Gravel Inc.', 'Dunwell Aggregates', '900 Pit Road', 'Bellmere', 'SS', '00423', 'Marta Kowalczyk', 'Controller', '(555) 555-0146', '(555) 555-0147', 'marta@dunwellaggregates.example');
INSERT INTO Taxpayers VALUES ('4100-250034', '00-8621449', 'Riverton Bicycle Works', 'Riverton Bikes', '17 Spoke Street', 'Riverton', 'SS', '00453', 'Theo Brandt', 'Owner', '(555) 555-0148', NULL, 'theo@rivertonbikes.example');
INSERT INTO Taxpayers VALUES ('4100-256491', '00-9735052', 'Eastfold Home Appliances Inc.', 'Eastfold Appliance', '1100 Industrial Way', 'Millbrook', 'SS', '00434', 'Carmen Ruiz', 'Treasurer', '(555) 555-0149', '(555) 555-0150', 'carmen@eastfoldappliance.example');
INSERT INTO Taxpayers VALUES ('4100-263958', '00-1848665', 'Ashgrove Country Club Inc.', 'Ashgrove Club', '1 Fairway Drive', 'Port Halden', 'SS', '00419', 'Victor Langley', 'General Manager', '(555) 555-0151', '(555) 555-0152', 'vlangley@ashgroveclub.example');
COMMIT;
