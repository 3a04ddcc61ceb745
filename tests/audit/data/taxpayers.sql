-- The taxpayer database of TaxpayerDatabaseTest: names with a quote, "%", "_"
-- and "\", a field name with a blank, a NULL, and names that share prefixes.
CREATE TABLE Registry (
    TaxpayerID   TEXT,
    "Legal Name" TEXT,
    DBA          TEXT,
    City         TEXT,
    Zip          TEXT
);
INSERT INTO Registry VALUES ('1001', 'O''Brien Plumbing LLC', 'O''Brien Plumbing', 'Riverton', '00452');
INSERT INTO Registry VALUES ('1002', 'Obrecht Tool Co.', NULL, 'Millbrook', '00433');
INSERT INTO Registry VALUES ('1003', 'Lakeshore Hospitality LLC', 'Lake Shore Inn', 'Port Halden', '00417');
INSERT INTO Registry VALUES ('1004', 'Lakeshore Marine Supply', 'Lakeshore Marine', 'Tarrow', '00468');
INSERT INTO Registry VALUES ('1005', '100% Natural Foods', NULL, 'Riverton', '00453');
INSERT INTO Registry VALUES ('1006', '1000 Islands Trading', NULL, 'Tarrow', '00469');
INSERT INTO Registry VALUES ('1007', 'Data_Works Inc.', NULL, 'Bellmere', '00421');
INSERT INTO Registry VALUES ('1008', 'DataXWorks Inc.', NULL, 'Bellmere', '00421');
INSERT INTO Registry VALUES ('1009', 'Back\Slash Studio', NULL, 'Oakhurst', '00441');
INSERT INTO Registry VALUES ('1010', 'Backyard Goods', NULL, 'Oakhurst', '00442');
CREATE TABLE Other (Name TEXT);
