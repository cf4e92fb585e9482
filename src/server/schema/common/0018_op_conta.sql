-- Accounting operation kinds and, for each kind, its entries: which account is debited, which is credited,
-- whether the entry is a VAT operation and the VAT journal it goes in. The window reads both tables with
-- SELECT * and addresses the entries by position, so exactly these columns in this order. No shipped rows.

CREATE TABLE OP_CONTA (
    OP_CONTA CODE(20) NOT NULL PRIMARY KEY,
    Descriere_generala VARCHAR(200)
);

CREATE TABLE OP_CONTA_DETALIU (
    OP_CONTA_DETALIU CODE(20) NOT NULL,
    Cont_Debitor CODE(20) NOT NULL DEFAULT '',
    Cont_Creditor CODE(20) NOT NULL DEFAULT '',
    Operatiune_TVA FLAG DEFAULT 0,
    Jurnal_TVA CODE(10),
    PRIMARY KEY (OP_CONTA_DETALIU, Cont_Debitor, Cont_Creditor),
    FOREIGN KEY (OP_CONTA_DETALIU) REFERENCES OP_CONTA (OP_CONTA) ON DELETE CASCADE ON UPDATE CASCADE
);
